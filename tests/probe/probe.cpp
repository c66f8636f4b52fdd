// The probes' common part: WinMain, which runs the probe that VARNGL_PROBE
// names (or lists them all), the log, and the recording window procedure.
#include "probe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "message_names.h"

namespace probe {

namespace {

std::vector<Probe>& Probes() {
  static std::vector<Probe> probes;
  return probes;
}

const char* commandLine = "";
int showCommand = 0;
Answer answer = nullptr;
bool dispatching = false;

void Print(const char* prefix, const char* format, va_list arguments) {
  char line[1024];
  std::vsnprintf(line, sizeof line, format, arguments);
  std::printf("%s%s\n", prefix, line);
  std::fflush(stdout);  // a probe that crashes still leaves what it got to
}

struct ErrorEntry {
  DWORD error;
  const char* name;
};

// The values are Windows' (facts); by number, so that both systems' headers
// build this.
const ErrorEntry kErrors[] = {
    {0, "ERROR_SUCCESS"},
    {2, "ERROR_FILE_NOT_FOUND"},
    {5, "ERROR_ACCESS_DENIED"},
    {6, "ERROR_INVALID_HANDLE"},
    {8, "ERROR_NOT_ENOUGH_MEMORY"},
    {87, "ERROR_INVALID_PARAMETER"},
    {120, "ERROR_CALL_NOT_IMPLEMENTED"},
    {122, "ERROR_INSUFFICIENT_BUFFER"},
    {1400, "ERROR_INVALID_WINDOW_HANDLE"},
    {1402, "ERROR_INVALID_CURSOR_HANDLE"},
    {1406, "ERROR_TLW_WITH_WSCHILD"},
    {1407, "ERROR_CANNOT_FIND_WND_CLASS"},
    {1410, "ERROR_CLASS_ALREADY_EXISTS"},
    {1411, "ERROR_CLASS_DOES_NOT_EXIST"},
    {1412, "ERROR_CLASS_HAS_WINDOWS"},
    {1413, "ERROR_INVALID_INDEX"},
    {1414, "ERROR_INVALID_ICON_HANDLE"},
    {1421, "ERROR_CONTROL_ID_NOT_FOUND"},
    {1439, "ERROR_INVALID_SHOWWIN_COMMAND"},
    {1813, "ERROR_RESOURCE_TYPE_NOT_FOUND"},
    {1814, "ERROR_RESOURCE_NAME_NOT_FOUND"},
};

}  // namespace

Registration::Registration(const char* name, void (*run)(), std::vector<std::string> arguments) {
  Probes().push_back(Probe{name, run, std::move(arguments)});
}

void Log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Print("", format, arguments);
  va_end(arguments);
}

void Note(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Print("~ ", format, arguments);
  va_end(arguments);
}

const char* CommandLine() { return commandLine; }
int ShowCommand() { return showCommand; }

std::string MessageName(UINT message) {
  const char* name = message_names::MessageName(message);
  if (name != nullptr) return name;
  char number[16];
  std::snprintf(number, sizeof number, "0x%04x", message);
  return number;
}

std::string ErrorName(DWORD error) {
  for (const ErrorEntry& entry : kErrors) {
    if (entry.error == error) return entry.name;
  }
  return "error " + std::to_string(error);
}

std::string Result(long long value) {
  DWORD error = GetLastError();
  std::string text = std::to_string(value);
  if (error != 0) text += " (" + ErrorName(error) + ")";
  return text;
}

std::vector<Received>& Messages() {
  static std::vector<Received> received;
  return received;
}

void SetAnswer(Answer newAnswer) { answer = newAnswer; }

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Messages().push_back(Received{window, message, wParam, lParam, dispatching});
  // What the procedure sends from here on is sent, not queued.
  bool wasDispatching = dispatching;
  dispatching = false;
  LRESULT result = 0;
  if (answer == nullptr || !answer(window, message, wParam, lParam, &result)) {
    result = DefWindowProcA(window, message, wParam, lParam);
  }
  dispatching = wasDispatching;
  return result;
}

const char* const kClass = "Probe";

void RegisterProbeClass(UINT style) {
  WNDCLASSA windowClass{};
  windowClass.style = style;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kClass;
  if (RegisterClassA(&windowClass) == 0) Log("RegisterClassA failed: %s", ErrorName(GetLastError()).c_str());
}

HWND MakeWindow(const char* title, int width, int height, DWORD style, LPVOID parameter) {
  HWND window = CreateWindowExA(0, kClass, title, style, 40, 40, width, height, nullptr, nullptr,
                                GetModuleHandleA(nullptr), parameter);
  if (window == nullptr) Log("CreateWindowExA failed: %s", ErrorName(GetLastError()).c_str());
  return window;
}

int Pump(int milliseconds) {
  DWORD start = GetTickCount();
  int taken = 0;
  MSG message;
  for (;;) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      ++taken;
      if (message.message == WM_QUIT) {
        Log("WM_QUIT %d", static_cast<int>(message.wParam));
        return taken;
      }
      TranslateMessage(&message);
      dispatching = true;
      DispatchMessageA(&message);
      dispatching = false;
    } else if (GetTickCount() - start >= static_cast<DWORD>(milliseconds)) {
      return taken;
    } else {
      Sleep(5);
    }
  }
}

void LogMessages(const char* what, const std::vector<UINT>& compared) {
  for (const Received& r : Messages()) {
    const char* how = r.queued ? "queued" : "sent";
    Note("%s: %s %s wParam 0x%llx lParam 0x%llx", what, MessageName(r.message).c_str(), how,
         static_cast<unsigned long long>(r.wParam), static_cast<unsigned long long>(r.lParam));
  }
  for (const Received& r : Messages()) {
    if (std::find(compared.begin(), compared.end(), r.message) == compared.end()) continue;
    Log("%s: %s %s", what, MessageName(r.message).c_str(), r.queued ? "queued" : "sent");
  }
  Clear();
}

void Clear() { Messages().clear(); }

int Count(UINT message) {
  return static_cast<int>(std::count_if(Messages().begin(), Messages().end(),
                                        [&](const Received& r) { return r.message == message; }));
}

}  // namespace probe

// VARNGL_PROBE names the probe to run; "--list" prints each probe's name and
// arguments, separated by tabs, one probe a line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int showCommand) {
  using namespace probe;
  probe::commandLine = commandLine != nullptr ? commandLine : "";
  probe::showCommand = showCommand;
  const char* wanted = std::getenv("VARNGL_PROBE");
  if (wanted == nullptr) {
    std::fprintf(stderr, "winprobe: VARNGL_PROBE names the probe to run (--list lists them)\n");
    return 2;
  }
  for (const Probe& p : Probes()) {
    if (std::strcmp(wanted, "--list") == 0) {
      std::printf("%s", p.name);
      for (const std::string& argument : p.arguments) std::printf("\t%s", argument.c_str());
      std::printf("\n");
    } else if (std::strcmp(wanted, p.name) == 0) {
      p.run();
      Log("end");
      return 0;
    }
  }
  if (std::strcmp(wanted, "--list") == 0) return 0;
  std::fprintf(stderr, "winprobe: no probe %s\n", wanted);
  return 2;
}
