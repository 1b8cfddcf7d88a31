#include "platform/Printer.h"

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

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/DeviceCanvas.h"

struct TPrinter::Device {
    QPrinter Printer{QPrinter::HighResolution};
    TDeviceCanvas Canvas;
    bool Printing = false;
    // A PDF goes to a new file beside the one named and takes its place only
    // when it is whole: a cancelled print leaves the last one as it was.
    QString Named;      // as the user chose it
    QString Target;     // the file that name stands for
    QString Temporary;
};

namespace {

// A hidden new file beside the target, with the target's permissions (or the
// usual ones of a new file); empty when the folder takes no new file.
QString NewFileBeside(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "/.~%08x.pdf", unsigned(QRandomGenerator::global()->generate()));
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        if (replacing)
            ::fchmod(fd, old.st_mode & 07777);
        ::close(fd);
        return QFile::decodeName(path);
    }
    return QString();
}

// The whole new file takes the old one's place; where the folder refuses the
// rename (a sticky folder, another user's file), its bytes are written over it.
bool PutInPlace(const QString& temporary, const QString& target)
{
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    QFile from(temporary);
    QFile to(target);
    const bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        to.write(from.readAll()) == from.size() && to.flush();
    QFile::remove(temporary);
    return copied;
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
    const QString file = m_device->Printer.outputFileName();
    if (m_device->Printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // A link stays a link: the file it names is the one replaced.
        const QFileInfo info(file);
        m_device->Named = file;
        m_device->Target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : file;
        m_device->Temporary = NewFileBeside(m_device->Target);
        if (!m_device->Temporary.isEmpty())
            m_device->Printer.setOutputFileName(m_device->Temporary);
    }
    m_device->Canvas.Begin(&m_device->Printer);
    m_device->Printing = m_device->Canvas.Drawing();
    if (!m_device->Printing) {
        m_device->Canvas.End();
        FinishFile(false, false);
    }
    return m_device->Printing;
}

void TPrinter::FinishFile(bool keep, bool begun)
{
    Device& device = *m_device;
    if (device.Named.isEmpty())
        return;  // a printer's job, or no file named
    if (!device.Temporary.isEmpty()) {
        if (!keep || !PutInPlace(device.Temporary, device.Target))
            QFile::remove(device.Temporary);
    } else if (!keep && begun) {
        // Printed straight into the named file: what there is of it is no print.
        QFile::remove(device.Target);
    }
    device.Printer.setOutputFileName(device.Named);
    device.Named.clear();
    device.Target.clear();
    device.Temporary.clear();
}

void TPrinter::NewPage()
{
    if (m_device->Printing)
        m_device->Printer.newPage();
}

void TPrinter::EndDoc()
{
    if (!m_device->Printing)
        return;
    m_device->Canvas.End();
    m_device->Printing = false;
    FinishFile(true, true);
}

void TPrinter::Abort()
{
    if (!m_device->Printing)
        return;
    if (m_device->Printer.outputFormat() != QPrinter::PdfFormat)
        m_device->Printer.abort();
    m_device->Canvas.End();
    m_device->Printing = false;
    FinishFile(false, true);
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
