/*
 * Builds the printer list afresh from Qt, or from a test's replacement, on each call and puts the
 * PDF entry last; a position therefore holds only while the system's printers stay unchanged.
 */
#include "platform/system/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace k7 {

namespace {
// An engaged but empty list means "no system printers"; only nullopt asks Qt.
std::optional<QStringList> fakePrinters;
QString fakeDefault;

QStringList systemPrinters()
{
    if (fakePrinters)
        return *fakePrinters;
    return QPrinterInfo::availablePrinterNames();
}
} // namespace

QString Printers::pdfName()
{
    return QStringLiteral("Plik PDF");
}

QStringList Printers::names()
{
    QStringList list;
    try {
        list = systemPrinters();
    } catch (...) {
        list.clear();
    }
    // Keeps the PDF entry single and last: with two other printers its index is 2.
    list.removeAll(pdfName());
    list << pdfName();
    return list;
}

QString Printers::defaultPrinterName()
{
    if (fakePrinters)
        return fakeDefault;
    return QPrinterInfo::defaultPrinterName();
}

int Printers::indexOf(const QString& name)
{
    if (name.isEmpty())
        return -1;
    return int(names().indexOf(name));
}

QString Printers::nameAt(int index)
{
    // One snapshot serves both the range check and the access, since a second listing could
    // differ.
    const QStringList list = names();
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

bool Printers::configure(QPrinter& printer, const QString& name, const QString& pdfFile)
{
    if (isPdf(name)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        return !pdfFile.isEmpty();
    }
    // Checked before any setter, so an unknown name leaves the printer untouched.
    if (!exists(name))
        return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    return true;
}

void Printers::setFakeSystemPrinters(const std::optional<QStringList>& names, const QString& defaultName)
{
    fakePrinters = names;
    fakeDefault = defaultName;
}

} // namespace k7
