#pragma once

// Processes pending window messages so the window repaints and its Abort
// buttons work while a long operation runs on the user-interface thread.
void PumpEvents();
