#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

namespace k7 {

// The printers the program offers: the system's (CUPS) printers in the system's order, then one
// entry that writes a PDF file. Settings keep a printer by its position in this list and by name.
class Printers
{
public:
    // Name of the PDF file entry. CUPS queue names never hold a blank, so it cannot clash.
    static QString pdfName();

    // All entries; a failure while listing gives the PDF entry alone.
    static QStringList names();
    static QString defaultPrinterName();
    static int indexOf(const QString& name); // -1 when not in the list
    static QString nameAt(int index);        // empty when out of range
    static bool isPdf(const QString& name) { return name == pdfName(); }
    static bool exists(const QString& name) { return indexOf(name) >= 0; }

    // Points the printer at the named entry; for the PDF entry, at pdfFile. False for an unknown name.
    static bool configure(QPrinter& printer, const QString& name, const QString& pdfFile = QString());

    // Tests replace the system's printers with a fixed list (the PDF entry is still appended);
    // nullopt goes back to the system's list.
    static void setFakeSystemPrinters(const std::optional<QStringList>& names,
                                      const QString& defaultName = QString());
};

} // namespace k7
