/*
 * Starts a program with the given arguments and judges it only by its windows and its exit code.
 * Normal expects a main window and closes it, Quiet expects no window and prints the exit code,
 * ErrorBox answers one error box, and List prints the windows for diagnosis.
 */
#include "ProgramRuns.h"

#include "WindowDriver.h"

#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

void Normal(const std::string& exe, const std::vector<std::string>& args) {
    TProgram program(exe, args);
    if (HWND main = OpenMain(program))
        CloseProgram(program, main);
}

void Quiet(const std::string& exe, const std::vector<std::string>& args) {
    TProgram program(exe, args);
    bool window = false;
    std::optional<DWORD> code;
    WaitFor([&] {
        // Latches: once any top-level window of the process has been seen, window stays true even
        // after that window closes.
        window = window || !TopWindows(program.Id(), "").empty();
        // A zero timeout only polls; the wait ends as soon as the process has exited.
        code = program.Wait(0ms);
        return code.has_value();
    });
    Check(!window, "no window is shown");
    // Prints -1 when WaitFor gave up before the process exited.
    std::printf("exit %ld\n", code.has_value() ? static_cast<long>(*code) : -1L);
}

void ErrorBox(const std::string& exe, const std::vector<std::string>& args) {
    TProgram program(exe, args);
    HWND box = WaitForWindow(program, "#32770");
    Check(box != nullptr, "an error box opens");
    if (box != nullptr) {
        // 0xFFFF is the message box's text control; the box's own text is its caption.
        std::printf("caption %s\ntext %s\n", TextOf(box).c_str(), TextOf(GetDlgItem(box, 0xFFFF)).c_str());
        AnswerBox(box);
    }
    const std::optional<DWORD> code = program.Wait();
    std::printf("exit %ld\n", code.has_value() ? static_cast<long>(*code) : -1L);
}

// Prints the program's top-level windows and their children after a few seconds: for diagnosis.
void List(const std::string& exe, const std::vector<std::string>& args) {
    TProgram program(exe, args);
    std::this_thread::sleep_for(3s);
    for (HWND window : TopWindows(program.Id(), "", true)) {
        std::printf("%s visible=%d name=%s text=%s\n", ClassOf(window).c_str(),
                    IsWindowVisible(window) != FALSE, NameOf(window).c_str(), TextOf(window).c_str());
        for (HWND child : Children(window))
            std::printf("  %s name=%s text=%s\n", ClassOf(child).c_str(), NameOf(child).c_str(),
                        TextOf(child).c_str());
    }
}
