#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/DeviceCanvas.h"
#include "platform/FileInPlace.h"

struct TPrinter::Device {
    QPrinter Printer{QPrinter::HighResolution};
    TDeviceCanvas Canvas;
    bool Printing = false;
    // A PDF goes to a new file and takes the named one's place only when all
    // of it is on the disk: a cancelled or failed print leaves the last one as
    // it was.
    QString Named;      // as the user chose it
    QString Target;     // the file that name stands for
    QString Temporary;  // empty: the target is no plain file and takes the print as it comes
    // Open from the start, so that a write the disk fails after Qt has closed
    // the file still shows in the sync.
    int TemporaryFd = -1;
    // Where the target's folder takes no new file, the new file is made in the
    // temporary folder and its bytes written over the target, open from the start.
    int TargetFd = -1;
};

namespace {

QByteArray AbsoluteFolderOf(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).absolutePath());
}

// A hidden new file in the folder, open for reading and writing, with the
// given permission bits (or the usual ones of a new file); -1 when the folder
// takes none.
int NewHiddenFile(const QByteArray& folder, const mode_t* permissions, QString& path)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.~%08x.pdf", unsigned(QRandomGenerator::global()->generate()));
        const QByteArray candidate = folder + name;
        const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (permissions)
            ::fchmod(fd, *permissions & 07777);
        path = QFile::decodeName(candidate);
        return fd;
    }
    return -1;
}

// Qt writes a PDF in order and says nothing when a write fails (a full
// disk): it writes no more, so the file holds a beginning of the document.
// The document ends with the table of where each object starts, the trailer,
// "startxref" with the table's place counted by Qt, and "%%EOF". A file that
// ends so, with the table where that end says, holds all of it.
bool IsWholePdf(const std::string& pdf)
{
    static const std::string end = "\n%%EOF\n", keyword = "startxref\n", table = "xref\n0 ", trailer = "trailer\n";
    constexpr size_t EntrySize = 20;  // "0000012345 00000 n \n"
    if (pdf.size() < end.size() || pdf.compare(pdf.size() - end.size(), end.size(), end) != 0)
        return false;
    size_t offsetEnd = pdf.size() - end.size();
    const size_t offsetStart = pdf.rfind('\n', offsetEnd - 1) + 1;
    while (offsetEnd > offsetStart && pdf[offsetEnd - 1] == ' ')  // Qt puts one after a number
        --offsetEnd;
    if (offsetStart == 0 || offsetStart >= offsetEnd || offsetStart < keyword.size() ||
        pdf.compare(offsetStart - keyword.size(), keyword.size(), keyword) != 0)
        return false;
    size_t offset = 0;
    for (size_t i = offsetStart; i < offsetEnd; ++i) {
        if (pdf[i] < '0' || pdf[i] > '9' || offset > pdf.size())
            return false;
        offset = offset * 10 + size_t(pdf[i] - '0');
    }
    const size_t limit = offsetStart - keyword.size();
    if (offset >= limit || pdf.compare(offset, table.size(), table) != 0)
        return false;
    size_t count = 0, at = offset + table.size();
    for (; at < limit && pdf[at] >= '0' && pdf[at] <= '9' && count < limit; ++at)
        count = count * 10 + size_t(pdf[at] - '0');
    while (at < limit && pdf[at] == ' ')
        ++at;
    if (at >= limit || pdf[at] != '\n' || count == 0 || count > (limit - at) / EntrySize)
        return false;
    const size_t entries = at + 1;
    for (size_t i = 0; i < count; ++i)
        if (pdf[entries + i * EntrySize + EntrySize - 1] != '\n')
            return false;
    const size_t after = entries + count * EntrySize;
    return after + trailer.size() <= limit && pdf.compare(after, trailer.size(), trailer) == 0;
}

// All that Qt wrote into the file is on the disk, and is read back.
bool ReadWholePdf(int fd, std::string& pdf)
{
    return ::fsync(fd) == 0 && ReadWholeFile(fd, pdf) && IsWholePdf(pdf);
}

// The whole new file takes the old one's place by a rename; where the folder
// refuses that, or the new file lies in the temporary folder, its bytes are
// written over the old one. The new file is gone afterwards either way.
bool PutInPlace(const QString& temporary, const QString& target, int targetFd, const std::string& pdf)
{
    const QByteArray from = QFile::encodeName(temporary);
    if (targetFd < 0 && ::rename(from.constData(), QFile::encodeName(target).constData()) == 0) {
        SyncFolderOf(QFile::encodeName(target).toStdString());
        return true;
    }
    const bool writable = targetFd >= 0 || RefusesRename(errno);
    // Its bytes are in memory, and the room it takes may be needed.
    ::unlink(from.constData());
    if (!writable)
        return false;
    const int fd = targetFd >= 0 ? targetFd : OpenPlainFileInPlace(QFile::encodeName(target).toStdString());
    const bool written = fd >= 0 && WriteFileInPlace(fd, pdf);
    if (fd >= 0 && fd != targetFd)
        ::close(fd);
    return written;
}

}  // namespace

TPrinter::TPrinter() : m_device(std::make_unique<Device>())
{
    m_device->Printer.setCopyCount(1);
    m_device->Printer.setFullPage(false);
    TakeResolution();
}

void TPrinter::TakeResolution()
{
    m_device->Canvas.Font.SetPixelsPerInch(PixelsPerInchY());
}

TPrinter::~TPrinter()
{
    EndDoc();
}

bool TPrinter::HavePrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void TPrinter::SetOutputFileName(const std::string& path)
{
    if (!path.empty())
        m_device->Printer.setOutputFormat(QPrinter::PdfFormat);
    m_device->Printer.setOutputFileName(AnsiToQString(path));
}

std::string TPrinter::OutputFileName() const
{
    return QStringToAnsi(m_device->Printer.outputFileName());
}

void TPrinter::SetTitle(const std::string& title)
{
    m_device->Printer.setDocName(AnsiToQString(title));
}

bool TPrinter::BeginDoc()
{
    if (m_device->Printing)
        return true;
    m_device->Printer.setCopyCount(1);
    TakeResolution();
    Device& device = *m_device;
    const QString file = device.Printer.outputFileName();
    if (device.Printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // A link stays a link: the file it names is the one replaced.
        const QFileInfo info(file);
        device.Named = file;
        device.Target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : file;
        struct stat old {};
        const bool exists = ::stat(QFile::encodeName(device.Target).constData(), &old) == 0;
        if (!exists || S_ISREG(old.st_mode)) {
            device.TemporaryFd = NewHiddenFile(AbsoluteFolderOf(device.Target), exists ? &old.st_mode : nullptr, device.Temporary);
            if (device.TemporaryFd < 0 && exists) {
                device.TargetFd = OpenPlainFileInPlace(QFile::encodeName(device.Target).toStdString());
                const mode_t ownOnly = S_IRUSR | S_IWUSR;  // others may read the temporary folder
                if (device.TargetFd >= 0)
                    device.TemporaryFd = NewHiddenFile(QFile::encodeName(QDir::tempPath()), &ownOnly, device.Temporary);
            }
            if (device.TemporaryFd < 0) {
                FinishFile(false);
                return false;
            }
            device.Printer.setOutputFileName(device.Temporary);
        }
    }
    device.Canvas.Begin(&device.Printer);
    device.Printing = device.Canvas.Drawing();
    if (!device.Printing) {
        device.Canvas.End();
        FinishFile(false);
    }
    return device.Printing;
}

bool TPrinter::FinishFile(bool keep)
{
    Device& device = *m_device;
    if (device.Named.isEmpty())
        return keep;  // a printer's job, or no file named
    // Printed straight into a device: it has taken what Qt wrote.
    bool placed = keep && device.Temporary.isEmpty();
    std::string pdf;
    if (keep && !device.Temporary.isEmpty() && ReadWholePdf(device.TemporaryFd, pdf)) {
        placed = PutInPlace(device.Temporary, device.Target, device.TargetFd, pdf);
        device.Temporary.clear();  // renamed or removed
    }
    if (!device.Temporary.isEmpty())
        ::unlink(QFile::encodeName(device.Temporary).constData());
    for (int* fd : {&device.TemporaryFd, &device.TargetFd})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    device.Printer.setOutputFileName(device.Named);
    device.Named.clear();
    device.Target.clear();
    device.Temporary.clear();
    return placed;
}

void TPrinter::NewPage()
{
    if (m_device->Printing)
        m_device->Printer.newPage();
}

bool TPrinter::EndDoc()
{
    if (!m_device->Printing)
        return false;
    const bool ended = m_device->Canvas.End() && m_device->Printer.printerState() != QPrinter::Error;
    m_device->Printing = false;
    return FinishFile(ended);
}

void TPrinter::Abort()
{
    if (!m_device->Printing)
        return;
    if (m_device->Printer.outputFormat() != QPrinter::PdfFormat)
        m_device->Printer.abort();
    m_device->Canvas.End();
    m_device->Printing = false;
    FinishFile(false);
}

bool TPrinter::Printing() const
{
    return m_device->Printing;
}

TCanvas* TPrinter::Canvas()
{
    return &m_device->Canvas;
}

int TPrinter::PageWidth() const
{
    return int(m_device->Printer.pageLayout().paintRectPixels(m_device->Printer.resolution()).width());
}

int TPrinter::PageHeight() const
{
    return int(m_device->Printer.pageLayout().paintRectPixels(m_device->Printer.resolution()).height());
}

int TPrinter::PixelsPerInchX() const
{
    return m_device->Printer.logicalDpiX();
}

int TPrinter::PixelsPerInchY() const
{
    return m_device->Printer.logicalDpiY();
}

QPrinter* TPrinter::QtDevice()
{
    return &m_device->Printer;
}

namespace {

TPrinter* g_printer = nullptr;

}  // namespace

TPrinter* Printer()
{
    // Made on first use and freed with the application, not after it:
    // the device is the toolkit's and cannot outlive it.
    if (!g_printer) {
        g_printer = new TPrinter;
        AtApplicationEnd([] {
            delete g_printer;
            g_printer = nullptr;
        });
    }
    return g_printer;
}
