#pragma once

#include <memory>
#include <string>

class QPrinter;
class TCanvas;

// The printer: one document of pages drawn on its canvas in device pixels.
// Without an installed printer, or with an output file named, pages go to a
// PDF file. One copy is always printed.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    static bool HavePrinter();  // a printer is installed
    void SetOutputFileName(const std::string& path);  // ANSI; empty prints to the printer
    std::string OutputFileName() const;
    void SetTitle(const std::string& title);

    bool BeginDoc();  // false when the document cannot be opened
    void NewPage();
    // Ends the document and prints it; false when it could not be printed
    // whole (a full disk), and a PDF file that was there is then left as it was.
    bool EndDoc();
    // Ends the document without printing it: a print job is cancelled, and a
    // PDF file that was there is left as it was.
    void Abort();
    bool Printing() const;

    TCanvas* Canvas();
    // The printable area in device pixels, and the resolution.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInchX() const;
    int PixelsPerInchY() const;

    // Platform-internal: the device, for the set-up dialog.
    QPrinter* QtDevice();
    // Platform-internal: point sizes on the canvas follow the device's
    // resolution as it is now (the set-up dialog may have picked another).
    void TakeResolution();

private:
    // A PDF document has ended: its new file takes the named one's place when
    // keep is set and all of it is on the disk, or goes; true when it took it.
    bool FinishFile(bool keep);

    struct Device;
    std::unique_ptr<Device> m_device;
};

// The process-wide printer, made on first use.
TPrinter* Printer();
