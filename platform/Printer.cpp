#include "platform/Printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/DeviceCanvas.h"

struct TPrinter::Device {
    QPrinter Printer{QPrinter::HighResolution};
    TDeviceCanvas Canvas;
    bool Printing = false;
};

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
    m_device->Canvas.Begin(&m_device->Printer);
    m_device->Printing = m_device->Canvas.Drawing();
    if (!m_device->Printing)
        m_device->Canvas.End();
    return m_device->Printing;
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
}

void TPrinter::Abort()
{
    if (!m_device->Printing)
        return;
    const bool toFile = m_device->Printer.outputFormat() == QPrinter::PdfFormat;
    if (!toFile)
        m_device->Printer.abort();
    m_device->Canvas.End();
    m_device->Printing = false;
    const QString file = m_device->Printer.outputFileName();
    if (toFile && !file.isEmpty())
        QFile::remove(file);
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
