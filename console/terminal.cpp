#include "console/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "console/escape_sequences.h"
#include "console/key_source.h"
#include "console/write_all.h"

namespace {

// The sequences of the edge itself (console/escape_sequences.h); the frames
// come from console/presenter.h.

// The modes of a run: set at the start, and again after a stop or a Ctrl+L,
// when others may have used the terminal. Default colours (ESC [ m) make the
// cells an erase leaves the model's blanks.
constexpr std::string_view RunModes = Joined<CursorOff, AutowrapOff, PasteModeOn, DefaultColours>;
// Start of a run: the rest goes out at once.
constexpr std::string_view OpeningBytes = Joined<RunModes, CursorHome, EraseScreen>;
// The modes of the run off again; the cursor is shown by the last frame.
constexpr std::string_view ModesOff = Joined<AutowrapOn, PasteModeOff>;
// The emergency restore sends no frame, so it shows the cursor itself.
constexpr std::string_view RestoreBytes = Joined<ModesOff, CursorOn>;

// ---------------------------------------------------------------------------
// Signals and the emergency restore. Handlers only note the signal and wake
// the key wait through a self-pipe; crash handlers restore the mode with
// async-signal-safe calls and raise the signal again.

volatile sig_atomic_t ttyFd = -1;
termios savedMode;
volatile sig_atomic_t rawActive = 0;
int wakeRead = -1, wakeWrite = -1;
// The key wait saw the pipe readable: only then is it drained, so that a
// key costs no read of an empty pipe. The noted flags are looked at always.
bool wakeSeen = false;

volatile sig_atomic_t resized = 0, continued = 0, stopRequested = 0, hungUp = 0;
volatile sig_atomic_t terminatingSignal = 0;

// Signals that end the run: noted, then acted on at the next key wait, which
// throws TerminalLost so that the run ends the orderly way. SIGHUP is noted
// apart, as the terminal gone.
constexpr int EndSignals[] = {
    SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals of a fault in the program itself (or sent as if): the handler
// restores the mode at once and raises the signal again.
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
struct sigaction formerActions[NSIG];
bool handled[NSIG];  // a handler of ours is installed
std::terminate_handler formerTerminate = nullptr;

// Async-signal-safe: one write of prepared bytes (unless the terminal hung
// up) and one tcsetattr. Runs at most once per raw-mode period.
void EmergencyRestore(bool writeBytes) {
  if (!rawActive) return;
  rawActive = 0;
  int saved = errno;
  if (writeBytes) {
    ssize_t ignored = write(ttyFd, RestoreBytes.data(), RestoreBytes.size());
    (void)ignored;
  }
  tcsetattr(ttyFd, TCSAFLUSH, &savedMode);
  errno = saved;
}

void NoteSignal(int signal) {
  int saved = errno;
  switch (signal) {
    case SIGWINCH: resized = 1; break;
    case SIGCONT: continued = 1; break;
    case SIGTSTP: stopRequested = 1; break;
    case SIGHUP: hungUp = 1; break;
    default:
      if (!terminatingSignal) terminatingSignal = signal;
      break;
  }
  char byte = 0;
  ssize_t ignored = write(wakeWrite, &byte, 1);
  (void)ignored;
  errno = saved;
}

void CrashSignal(int signal) {
  EmergencyRestore(true);
  raise(signal);  // the handler was reset: the default action follows
}

void RestoreOnTerminate() {
  EmergencyRestore(true);
  if (formerTerminate) formerTerminate();
  abort();
}

void SetAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// A signal the program was started to ignore (nohup, a shell's background
// job) stays ignored; the resize and continue notices are always wanted.
void Handle(int signal, void (*handler)(int), int flags) {
  sigaction(signal, nullptr, &formerActions[signal]);
  bool ignored = formerActions[signal].sa_handler == SIG_IGN;
  if (ignored && signal != SIGWINCH && signal != SIGCONT) return;
  SetAction(signal, handler, flags);
  handled[signal] = true;
}

void InstallHandlers() {
  for (int signal : {SIGWINCH, SIGCONT, SIGTSTP, SIGHUP}) Handle(signal, NoteSignal, SA_RESTART);
  for (int signal : EndSignals) Handle(signal, NoteSignal, SA_RESTART);
  // The real-time signals end the process by default, too.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, NoteSignal, SA_RESTART);
  for (int signal : CrashSignals) Handle(signal, CrashSignal, SA_RESETHAND | SA_NODEFER);
  formerTerminate = std::set_terminate(RestoreOnTerminate);
}

void RemoveHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (handled[signal]) sigaction(signal, &formerActions[signal], nullptr);
    handled[signal] = false;
  }
  std::set_terminate(formerTerminate);
}

void DrainWakePipe() {
  char buffer[64];
  while (read(wakeRead, buffer, sizeof buffer) > 0) {
  }
}

// ---------------------------------------------------------------------------
// The tty itself.

termios RawMode(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// tcsetattr succeeds when any change took, so the mode is read back.
bool EnterRawMode(int fd, const termios& saved) {
  termios raw = RawMode(saved);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  termios now;
  if (tcgetattr(fd, &now) != 0) return false;
  bool ok = (now.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (now.c_iflag & (IXON | ICRNL)) == 0 &&
            now.c_cc[VMIN] == 1 && now.c_cc[VTIME] == 0;
  if (ok) rawActive = 1;
  return ok;
}

void ReadSize(Terminal& t) {
  winsize size{};
  if (ioctl(t.fd, TIOCGWINSZ, &size) == 0) {
    t.rows = size.ws_row;
    t.columns = size.ws_col;
  } else {
    t.rows = t.columns = 0;
  }
}

// Writes everything or marks the terminal lost: on the terminal, a failed
// write of any kind only means that it is gone.
bool WriteAll(Terminal& t, std::string_view bytes) {
  if (t.lost) return false;
  if (::WriteAll(t.fd, bytes) != 0) t.lost = true;
  return !t.lost;
}

void Send(Terminal& t, std::string_view bytes) {
  if (!WriteAll(t, bytes)) throw TerminalLost{};
}

void Repaint(Terminal& t) {
  ReadSize(t);
  ForgetFrame(t.shown);
  t.showingNotice = false;
}

// After a stop: raw mode again, and the repaint of a Ctrl+L.
void Resume(Terminal& t) {
  EnterRawMode(t.fd, t.saved);
  rawActive = 1;  // even when refused, the saved mode is put back on the way out
  RepaintTerminal(t);
}

// Another view puts other model rows on every terminal row: the next frame
// is sent whole.
void UseView(Terminal& t, FrameView view) {
  if (view.firstRow != t.view.firstRow || view.rows != t.view.rows) ForgetFrame(t.shown);
  t.view = view;
}

// The bytes that hand the terminal back: the model (as much as fits in a
// small window) with the visible cursor at its cursor, the modes of the run
// off, and the cursor on a fresh line below it.
std::string HandBackBytes(Terminal& t, const Screen& model) {
  Screen last = model;
  last.cursorVisible = true;
  std::string out;
  FrameView view;
  if (WindowTooSmall(t)) {
    AppendCroppedFrame(out, last, t.rows, t.columns);
    view.rows = std::min(t.rows, ScreenRows);
  } else {
    view = ChooseView(last, t.rows);
    UseView(t, view);
    AppendFrame(out, t.shown, last, view);  // shows the cursor, as last does
  }
  out += ModesOff;
  AppendFreshLine(out, last, view, t.rows);
  return out;
}

// Hands the terminal back as it was found, for good or for a stop: the last
// screen, when one was shown (model) and the terminal is still there, with
// the cursor visible on a fresh line below it and the modes of the run off;
// then the saved mode, with unread input thrown away. From here on a crash
// restores nothing more.
void HandBack(Terminal& t, const Screen* model) {
  if (model && !t.lost) WriteAll(t, HandBackBytes(t, *model));
  rawActive = 0;
  tcsetattr(t.fd, TCSAFLUSH, &t.saved);
}

// Lets go of the terminal after HandBack: the former signal actions back,
// every descriptor closed.
void Release(Terminal& t) {
  RemoveHandlers();
  close(wakeRead);
  close(wakeWrite);
  close(t.fd);
  wakeRead = wakeWrite = -1;
  wakeSeen = false;
  ttyFd = -1;
  t.fd = -1;
}

}  // namespace

bool OpenTerminal(Terminal& t, std::string& failure) {
  t.fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (t.fd < 0) {
    failure = std::string("no terminal: cannot open /dev/tty: ") + strerror(errno);
    return false;
  }
  int pipeFds[2];
  if (tcgetattr(t.fd, &t.saved) != 0 || pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    failure = std::string("no terminal: /dev/tty: ") + strerror(errno);
    close(t.fd);
    t.fd = -1;
    return false;
  }
  wakeRead = pipeFds[0];
  wakeWrite = pipeFds[1];
  ttyFd = t.fd;
  savedMode = t.saved;
  InstallHandlers();
  if (!EnterRawMode(t.fd, t.saved)) {
    failure = "no terminal: /dev/tty does not take raw mode";
    HandBack(t, nullptr);  // nothing was shown yet
    Release(t);
    return false;
  }
  ReadSize(t);
  WriteAll(t, OpeningBytes);
  SetFrameCleared(t.shown);
  t.shown.cursorVisible = false;
  return true;
}

int CloseTerminal(Terminal& t, const Screen& model) {
  if (hungUp) t.lost = true;
  // The last screen stays: in a small window as much of it as fits.
  HandBack(t, &model);
  Release(t);
  return terminatingSignal;
}

void EndBySignal(int signal) {
  SetAction(signal, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

bool WindowTooSmall(const Terminal& t) {
  // A size the terminal does not report (0 x 0, or the ioctl failed) counts
  // as large enough: the grid is drawn, which is right on any terminal of at
  // least 80 x 24, rather than the editor staying behind the notice for good.
  bool known = t.rows > 0 && t.columns > 0;
  return known && (t.rows < ScreenRows - 1 || t.columns < ScreenColumns);
}

void PresentScreen(Terminal& t, const Screen& model) {
  if (t.lost) throw TerminalLost{};
  std::string out;
  if (WindowTooSmall(t)) {
    if (t.showingNotice) return;
    AppendSmallWindowNotice(out, t.shown);
    t.showingNotice = true;
  } else {
    t.showingNotice = false;
    UseView(t, ChooseView(model, t.rows));
    AppendFrame(out, t.shown, model, t.view);
  }
  if (!out.empty()) Send(t, out);
}

void RepaintTerminal(Terminal& t) {
  t.shown.cursorVisible = false;
  WriteAll(t, RunModes);
  Repaint(t);
}

void SuspendTerminal(Terminal& t, const Screen& model) {
  if (!handled[SIGTSTP]) return;  // started with stops ignored
  HandBack(t, &model);
  SetAction(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);  // stops here until continued
  SetAction(SIGTSTP, NoteSignal, SA_RESTART);
  continued = 0;
  Resume(t);
}

void RingBell(Terminal& t) { Send(t, Bell); }

void HandleSignals(Terminal& t, const Screen& model) {
  if (wakeSeen) {
    wakeSeen = false;
    DrainWakePipe();
  }
  // The mode is restored on the way out, by CloseTerminal.
  if (hungUp) {
    t.lost = true;
    throw TerminalLost{};
  }
  if (int signal = terminatingSignal) throw TerminalLost{signal};
  if (stopRequested) {
    stopRequested = 0;
    SuspendTerminal(t, model);
  }
  if (continued) {
    continued = 0;
    resized = 0;
    Resume(t);
  }
  if (resized) {
    resized = 0;
    Repaint(t);
  }
}

WaitResult WaitForTerminal(Terminal& t, int timeoutMs, bool wantInput) {
  // A tty that is not read is still watched for a hang-up (reported always).
  pollfd fds[2] = {{t.fd, static_cast<short>(wantInput ? POLLIN : 0), 0}, {wakeRead, POLLIN, 0}};
  int n = poll(fds, 2, timeoutMs);
  if (n < 0) {
    if (errno == EINTR) return WaitResult::Signal;
    t.lost = true;
    throw TerminalLost{};
  }
  if (fds[1].revents) {
    wakeSeen = true;
    return WaitResult::Signal;
  }
  if (fds[0].revents & POLLIN) return WaitResult::Input;
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    t.lost = true;
    throw TerminalLost{};
  }
  return WaitResult::Timeout;
}

size_t ReadTerminal(Terminal& t, char* buffer, size_t size) {
  ssize_t n = read(t.fd, buffer, size);
  if (n > 0) return static_cast<size_t>(n);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  t.lost = true;
  throw TerminalLost{};
}

void FlushInput(Terminal& t) { tcflush(t.fd, TCIFLUSH); }
