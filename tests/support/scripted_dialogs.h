#pragma once

#include "base/dialogs.h"

#include <QList>
#include <QQueue>

#include <functional>

// Dialogs for tests: records every message and answers questions from a queue
// (Yes when the queue is empty).
class ScriptedDialogs : public Dialogs {
public:
    enum class Icon { Information, Warning, Error, Question };
    struct Message {
        Icon icon;
        QString text;
    };

    void ShowInformation(const QString &text) override { record(Icon::Information, text); }
    void ShowWarning(const QString &text) override { record(Icon::Warning, text); }
    void ShowError(const QString &text) override { record(Icon::Error, text); }
    bool AskYesNo(const QString &text) override {
        record(Icon::Question, text);
        return answers.isEmpty() ? true : answers.dequeue();
    }

    QStringList texts() const {
        QStringList all;
        for (const Message &m : messages)
            all.append(m.text);
        return all;
    }

    QList<Message> messages;
    QQueue<bool> answers;
    // Runs as a message comes up, while it would be on screen.
    std::function<void()> beforeMessage;

private:
    void record(Icon icon, const QString &text) {
        if (beforeMessage)
            beforeMessage();
        messages.append({icon, text});
    }
};
