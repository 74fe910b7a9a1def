// The set-up tools' terminal: standard input and output, with the echo
// turned off while a password or code is typed.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "app/SetupTool.h"

namespace orv::app::setup {
namespace {

termios g_saved;
volatile std::sig_atomic_t g_echoOff = 0;

// Ctrl-C while the echo is off gives the terminal back as it was.
extern "C" void restoreAndQuit(int sig) {
  if (g_echoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

std::optional<QString> readLine(const QString& prompt, bool echo) {
  std::fputs(prompt.toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
  const bool hide = !echo && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_saved) == 0;
  if (hide) {
    termios quiet = g_saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    std::signal(SIGINT, restoreAndQuit);
    std::signal(SIGTERM, restoreAndQuit);
    g_echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool got = bool(std::getline(std::cin, line));
  if (hide) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_echoOff = 0;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  if (!echo && !hide) std::fputc('\n', stdout);  // input from a pipe or file
  if (!got) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

void writeLine(std::FILE* f, const QString& text) {
  std::fputs((text + u'\n').toLocal8Bit().constData(), f);
  std::fflush(f);
}

}  // namespace

Terminal consoleTerminal() {
  Terminal t;
  t.readLine = readLine;
  t.say = [](const QString& line) { writeLine(stdout, line); };
  t.error = [](const QString& line) { writeLine(stderr, line); };
  return t;
}

}  // namespace orv::app::setup
