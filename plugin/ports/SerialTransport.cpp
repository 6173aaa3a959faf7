// Serial lines through termios; devices from the sysfs tty class.
//
// The device to open comes from the preferences: it is matched against the
// names the scan found, never used as a path itself, so a name with a folder
// in it opens nothing.
#include "ports/SerialTransport.h"

#include "core/Exception.h"
#include "core/Globals.h"
#include "core/ErrorCodes.h"
#include "core/PlotProgress.h"
#include "ports/PortTicks.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Scans sysfs for serial devices, opens the one the settings name in raw mode and moves bytes over
// the single descriptor held here. An open checks the name against a fresh scan, drops a
// descriptor that is still held, and then sets up the line from the texts in the settings. A
// successful write sets lastWasWrite and a complete reply clears it; the close reads it to decide
// whether the descriptor may go. Nothing here takes a lock, so calls must not overlap.
int fileDescriptor = -1;
bool lastWasWrite = false;
termios gOriginalTTYAttrs{};
int64_t sLastCloseWait = 0;
std::string sDevFolder = "/dev";
std::string sSysTtyFolder = "/sys/class/tty";

// Trotec free-buffer polling: a laser that never reports room ends the write
// after this long instead of holding the host for ever.
constexpr int64_t kTrotecWaitLimitTicks = 60 * 60;

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// A tty of the class folder that a device stands behind; 8250 ports the
// kernel probed and found nothing at report type 0.
bool IsHardwareTty(const std::string& name) {
    struct stat st {};
    const std::string entry = sSysTtyFolder + "/" + name;
    // Entries without a device link, such as virtual terminals, are dropped here.
    if (stat((entry + "/device").c_str(), &st) != 0) return false;
    std::ifstream type(entry + "/type");
    int value = -1;
    // Only a type that can be read and is 0 rules the tty out; a missing type file leaves it in
    // the list.
    if (type >> value && value == 0) return false;
    return true;
}

std::vector<std::string> FindSerial() {
    std::vector<std::string> names;
    DIR* dir = opendir(sSysTtyFolder.c_str());
    // A class folder that cannot be opened gives an empty list, the same as having no devices.
    if (dir == nullptr) return names;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (IsPlainName(name) && IsHardwareTty(name)) names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, and GetSerialPortNameX numbers the devices by their place in this
    // list. The order is that of plain text, so ttyS10 comes before ttyS2.
    std::sort(names.begin(), names.end());
    return names;
}

void CloseDescriptor() {
    if (fileDescriptor == -1) return;
    close(fileDescriptor);
    fileDescriptor = -1;
}

int32_t OpenSerialPort(const std::string& path) {
    // A failure after the open leaves the descriptor set; SerialPortOpenX closes it when the code
    // is not 0.
    return QVGuard([&] {
        // O_NONBLOCK only for the open itself: a line without carrier must not hang it.
        fileDescriptor = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fileDescriptor == -1) QVException(kQVPortInUseErr);
        if (!isatty(fileDescriptor)) QVException(kQVPortInUseErr);
        // Clears O_NONBLOCK, so writes block from here on, except inside WriteAll, which sets the
        // flag for its own duration.
        if (fcntl(fileDescriptor, F_SETFL, 0) == -1) QVException(kQVUnknownErr);
        if (tcgetattr(fileDescriptor, &gOriginalTTYAttrs) == -1) QVException(kQVUnknownErr);
        const bool software = std::strcmp(g->Handshake, "<kXonXoffHandshake>") == 0;
        const bool hardware = std::strcmp(g->Handshake, "<kHardHandshake>") == 0;
        termios t{};
        t.c_iflag = software ? (IXON | IXOFF) : 0;
        // With output and local flags at 0 there is no echo, no line editing and no newline
        // translation, so plot data goes out byte for byte.
        t.c_oflag = 0;
        t.c_lflag = 0;
        // GetParamData raises on a text it does not know, which ends the open before tcsetattr has
        // changed the line.
        t.c_cflag = GetParamData(1, g->Datalength) | GetParamData(2, g->Parity) | CREAD | HUPCL;
        if (hardware) t.c_cflag |= CRTSCTS;
        std::memset(t.c_cc, 0xFF, sizeof t.c_cc);
        // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing.
        // The waiting is done by poll in SerialReadBuffX.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (software) {
            t.c_cc[VSTART] = 0x11;
            t.c_cc[VSTOP] = 0x13;
        }
        const speed_t speed = GetParamData(0, g->Baudrate);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        if (tcsetattr(fileDescriptor, TCSANOW, &t) == -1) QVException(kQVUnknownErr);
    });
}

// A line held by its handshake (CTS low, or XOFF without XON) takes nothing:
// the write waits for room in short polls, and ends when the job is
// cancelled or the line took nothing for this long.
constexpr int64_t kWriteStallLimitTicks = 60 * 60;

int32_t WriteAll(long length, const char* data) {
    // Non-blocking mode makes a held line answer EAGAIN instead of stopping inside write, which
    // gives the loop the chance to look at the cancel and the deadline.
    const int flags = fcntl(fileDescriptor, F_GETFL);
    if (flags == -1 || fcntl(fileDescriptor, F_SETFL, flags | O_NONBLOCK) == -1) return kQVPlotOutErr;
    int32_t code = 0;
    long sent = 0;
    int failures = 0;
    int64_t deadline = TickCount() + kWriteStallLimitTicks;
    while (sent < length) {
        const ssize_t n = write(fileDescriptor, data + sent, static_cast<size_t>(length - sent));
        if (n > 0) {
            usleep(10'000);
            sent += n;
            // Each accepted piece starts the minute again, so the limit measures how long the line
            // stood still and not how long the whole transfer takes.
            deadline = TickCount() + kWriteStallLimitTicks;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Counts real errors over the whole call, and progress does not reset it: the fourth
            // one ends the write.
            if (++failures > 3) {
                code = kQVPlotOutErr;
                break;
            }
            continue;
        }
        if (PlotProgressCancelled()) {
            code = kQVUserCanceledErr;
            break;
        }
        if (TickCount() >= deadline) {
            code = kQVReadTimeOverErr;
            break;
        }
        // Waits at most 3 ticks, 50 ms at normal speed, before the cancel is looked at again. A
        // deadline that has just passed gives 0 ms, and the next round ends the write.
        pollfd p{fileDescriptor, POLLOUT, 0};
        (void)poll(&p, 1, static_cast<int>(TicksToMilliseconds(std::min<int64_t>(3, deadline - TickCount()))));
    }
    // Every way out of the loop passes here, since the Trotec write relies on a blocking
    // descriptor.
    fcntl(fileDescriptor, F_SETFL, flags);
    return code;
}

}  // namespace

void SetSerialScanRoots(const char* devFolder, const char* sysTtyFolder) {
    // A null pointer restores the default folder.
    sDevFolder = devFolder != nullptr ? devFolder : "/dev";
    sSysTtyFolder = sysTtyFolder != nullptr ? sysTtyFolder : "/sys/class/tty";
}

uint32_t GetParamData(int16_t kind, const char* text) {
    struct Row {
        int16_t kind;
        const char* text;
        uint32_t value;
    };
    static const Row rows[] = {
        {0, "38400bps", B38400},  {0, "19200bps", B19200},      {0, "9600bps", B9600},
        {0, "4800bps", B4800},    {0, "2400bps", B2400},        {1, "<k8bitsData>", CS8},
        {1, "<k7bitsData>", CS7}, {2, "<kEvenParity>", PARENB}, {2, "<kOddParity>", PARENB | PARODD},
        {2, "<kNonParity>", 0},
    };
    if (text != nullptr)
        for (const Row& r : rows)
            if (r.kind == kind && std::strcmp(r.text, text) == 0) return r.value;
    // An unknown text has to raise, because 0 is a valid answer: it is the value for no parity.
    QVException(kQVUnknownErr);
    return 0;
}

bool GetSerialPortNameX(int16_t number, char* name, size_t nameCapacity, char* path, size_t pathCapacity) {
    const std::vector<std::string> names = FindSerial();
    if (number < 1 || static_cast<size_t>(number) > names.size() || name == nullptr || nameCapacity == 0) return false;
    const std::string& n = names[static_cast<size_t>(number) - 1];
    // A name that does not fit is refused, not cut, since SerialPortOpenX compares whole names and
    // a cut one would not match.
    if (n.size() >= nameCapacity) return false;
    std::snprintf(name, nameCapacity, "%s", n.c_str());
    if (path != nullptr && pathCapacity > 0) std::snprintf(path, pathCapacity, "%s/%s", sDevFolder.c_str(), n.c_str());
    return true;
}

int32_t SerialPortOpenX() {
    if (g == nullptr) return kQVUnknownErr;
    // strnlen bounds the copy in case the setting fills its field without a terminator.
    const std::string wanted(g->Port, strnlen(g->Port, sizeof g->Port));
    if (!IsPlainName(wanted)) return kQVPortNotFoundErr;
    const std::vector<std::string> names = FindSerial();
    if (std::find(names.begin(), names.end(), wanted) == names.end()) return kQVPortNotFoundErr;
    // Closes a line that SerialPortCloseX left open after a write. A name that was not found has
    // returned before this, so it leaves such a line open.
    CloseDescriptor();
    const int32_t code = OpenSerialPort(sDevFolder + "/" + wanted);
    if (code != 0) CloseDescriptor();
    return code;
}

void SerialPortCloseX() {
    sLastCloseWait = 0;
    if (fileDescriptor == -1) return;
    if (lastWasWrite && g != nullptr &&
        (std::strncmp(g->Port, "KeyUSA28X", 9) == 0 || std::strncmp(g->Port, "USA28X", 6) == 0)) {
        long speed = 0;
        // A speed text that cannot be read counts as 9600.
        if (std::sscanf(g->Baudrate, "%ldbps", &speed) != 1 || speed <= 0) speed = 9600;
        // Slower lines get longer to send what is buffered: 38400 gives 1 * 70 + 50 = 120 ticks (2
        // s), 9600 gives 4 * 70 + 50 = 330 ticks (5.5 s).
        sLastCloseWait = (38400 / speed) * 70 + 50;
        WaitTicks(sLastCloseWait);
    }
    // After a write the line stays open so the adapter can drain; the next open closes it.
    if (!lastWasWrite) CloseDescriptor();
}

int32_t SerialReadBuffX(char* buffer, long length) {
    if (fileDescriptor == -1) return kQVPortNotFoundErr;
    if (buffer == nullptr || length < 2) return kQVUnknownErr;
    // At most 31 bytes are taken whatever the buffer size, and one byte stays free for the
    // terminator, hence the minimum length of 2.
    const long room = std::min<long>(31, length - 1);
    long have = 0;
    buffer[0] = '\0';
    // The 180 ticks, 3 seconds, cover the whole reply and do not start again with each piece. On a
    // time-out the part that did arrive stays in buffer, terminated.
    const int64_t deadline = TickCount() + 180;
    for (;;) {
        const int64_t left = deadline - TickCount();
        if (left < 0) return kQVReadTimeOverErr;
        pollfd p{fileDescriptor, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(TicksToMilliseconds(left)));
        if (r < 0 && errno != EINTR) return kQVUnknownErr;
        if (r <= 0) continue;
        if (have >= room) {
            // Full without a carriage return: the rest is not taken, the time runs out.
            WaitTicks(deadline - TickCount());
            continue;
        }
        const ssize_t n = read(fileDescriptor, buffer + have, static_cast<size_t>(room - have));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return kQVUnknownErr;
        }
        if (n == 0) {
            // A line whose far end hung up reports readable for ever; wait out the time.
            WaitTicks(1);
            continue;
        }
        // Only the new bytes are searched. The carriage return and anything read along with it
        // stay in the text.
        const bool cr = std::memchr(buffer + have, '\r', static_cast<size_t>(n)) != nullptr;
        have += n;
        buffer[have] = '\0';
        if (cr) break;
    }
    // A full reply means the plotter has answered, so the next close really closes the descriptor.
    lastWasWrite = false;
    return 0;
}

void SerialReadBuffClearX() {
    // Discards only input that was received and not read; output still waiting is kept.
    if (fileDescriptor != -1) tcflush(fileDescriptor, TCIFLUSH);
}

int32_t SerialPortWriteX(long length, const char* data) {
    if (fileDescriptor == -1) return kQVPortNotFoundErr;
    const int32_t code = WriteAll(length, data);
    if (code == 0) lastWasWrite = true;
    return code;
}

int32_t SerialPortWriteTrotecX(long length, const char* data) {
    if (fileDescriptor == -1) return kQVPortNotFoundErr;
    // One limit covers both the wait for room and the sending after it.
    const int64_t limit = TickCount() + kTrotecWaitLimitTicks;
    long value = 0;
    while (value < 1000) {
        if (TickCount() > limit) return kQVPlotOutErr;
        int failures = 0;
        while (write(fileDescriptor, "GQ\r", 3) != 3)
            if (++failures > 3) return kQVPlotOutErr;
        char reply[64] = {};
        if (SerialReadBuffX(reply, sizeof reply) != 0) return kQVPlotOutErr;
        // A reply that does not start with a number reads as 0, so the question is asked again
        // until 1000 or more is reported.
        value = std::strtol(reply, nullptr, 10);
    }
    for (long i = 0; i < length;) {
        int failures = 0;
        ssize_t n = 0;
        // Sends one byte at a time. Four errors on the same byte end the write; the count starts
        // again with the next byte.
        while ((n = write(fileDescriptor, data + i, 1)) != 1) {
            if (n < 0 && ++failures > 3) return kQVPlotOutErr;
            if (TickCount() > limit) return kQVPlotOutErr;
        }
        ++i;
    }
    lastWasWrite = true;
    return 0;
}

bool IsSerialPortHeld() { return fileDescriptor != -1; }
int64_t LastSerialCloseWaitTicks() { return sLastCloseWait; }
