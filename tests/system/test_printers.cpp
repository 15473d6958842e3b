/*
 * Checks the printer list, the lookups by name and position, and the setup of a QPrinter. A
 * made-up list of system printers keeps the results independent of the machine. That list is
 * shared state that would outlast a test, so both tests hold a FakeGuard.
 */
#include "platform/system/Printers.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using k7::Printers;

namespace {
// Returns to the real printer list when a test ends, also when a failed ASSERT leaves it early.
struct FakeGuard
{
    ~FakeGuard() { Printers::setFakeSystemPrinters(std::nullopt); }
};
} // namespace

TEST(Printers, SystemOrderThenThePdfEntryByNameAndPosition)
{
    FakeGuard guard;
    Printers::setFakeSystemPrinters(QStringList{QStringLiteral("HP_LaserJet"), QStringLiteral("Biuro")},
                                    QStringLiteral("Biuro"));
    EXPECT_EQ(Printers::names(),
              (QStringList{QStringLiteral("HP_LaserJet"), QStringLiteral("Biuro"), Printers::pdfName()}));
    EXPECT_EQ(Printers::defaultPrinterName(), QStringLiteral("Biuro"));
    EXPECT_EQ(Printers::indexOf(QStringLiteral("Biuro")), 1);
    // Two system printers take positions 0 and 1, so the PDF entry follows at 2.
    EXPECT_EQ(Printers::indexOf(Printers::pdfName()), 2);
    // Names are matched with regard to case.
    EXPECT_EQ(Printers::indexOf(QStringLiteral("biuro")), -1);
    EXPECT_EQ(Printers::indexOf(QString()), -1);
    EXPECT_EQ(Printers::nameAt(0), QStringLiteral("HP_LaserJet"));
    // Position 3 is one past the end of the three entries; it gives an empty name, as a negative
    // one does.
    EXPECT_EQ(Printers::nameAt(3), QString());
    EXPECT_EQ(Printers::nameAt(-1), QString());

    // a printer removed: the stored position now names another entry
    Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")});
    EXPECT_EQ(Printers::nameAt(1), Printers::pdfName());
    EXPECT_EQ(Printers::indexOf(QStringLiteral("Biuro")), 0);

    // the real list (whatever CUPS has here) also ends with the PDF entry, once
    Printers::setFakeSystemPrinters(std::nullopt);
    const QStringList real = Printers::names();
    // last() must not be called on an empty list, so the test stops here if there is none.
    ASSERT_FALSE(real.isEmpty());
    EXPECT_EQ(real.last(), Printers::pdfName());
    EXPECT_EQ(real.count(Printers::pdfName()), 1);
}

TEST(Printers, PdfEntryWritesAFileAndUnknownNamesAreRefused)
{
    FakeGuard guard;
    Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("faktura 1.pdf"));
    {
        // The painter is ended and the printer destroyed with this block, so the PDF is complete
        // before it is read.
        QPrinter printer;
        ASSERT_TRUE(Printers::configure(printer, Printers::pdfName(), file));
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        painter.drawText(100, 100, QStringLiteral("Faktura VAT"));
        painter.end();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    QPrinter printer;
    EXPECT_FALSE(Printers::configure(printer, QStringLiteral("Nieznana"), file));
    // The PDF entry needs a file to write to, while a system printer, as in the next line, can do
    // without one.
    EXPECT_FALSE(Printers::configure(printer, Printers::pdfName(), QString()));
    EXPECT_TRUE(Printers::configure(printer, QStringLiteral("Biuro")));
}
