#pragma once

// The one stop signal of every long operation: 0 = run, 1 = stop.
// Abort buttons set it; each long operation resets it when it starts and
// tests it before every next step.
class AbortFlag {
public:
    int value() const { return value_; }
    void set(int value) { value_ = value; }
    void reset() { value_ = 0; }
    void requestStop() { value_ = 1; }
    bool isStopRequested() const { return value_ == 1; }

private:
    int value_ = 0;
};
