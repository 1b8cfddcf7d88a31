#pragma once

#include <functional>
#include <string>
#include <vector>

class TWinControl;

// The application object: wraps the toolkit's application and its message loop.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string ExeName() const;       // full path of the executable
    std::string Title;
    TWinControl* MainForm = nullptr;   // owner of message boxes without an owner

    int Run();                         // the message loop, until Terminate
    void Terminate();
    void ProcessMessages();            // handle pending messages and return
};

// Runs release when the application object goes, while the toolkit still
// lives, the last one given first: for the layer's own long-lived objects
// that hold windows or devices, which must not be freed after it.
void AtApplicationEnd(std::function<void()> release);

// Null until the application object is made.
extern TApplication* Application;

// The command line as given to the process; argument 0 is the program's path.
const std::vector<std::string>& CommandLineArguments();
void SetCommandLineArguments(int argc, char** argv);
