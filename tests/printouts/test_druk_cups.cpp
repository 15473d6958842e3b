// A real print: the invoice printed by the program on a queue of a private CUPS daemon, chosen by name
// on the "Administracja" tab, and read back from what the queue's device received.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "shell/TabAdministracja.h"
#include "support/PrivateCups.h"
#include "support/Zakladki.h"

namespace {

class DrukCups : public wydruktest::Faktura
{
protected:
    DrukCups() { sztuczneDrukarki = false; }
    k7test::PrivateCups cups;
};

TEST_F(DrukCups, InvoiceGoesToTheChosenQueueAsOneJobPerCopy)
{
    K7_REQUIRE_CUPS(cups);
    const int indeks = Zakladka<TTabAdministracja>(*o).ComboBox2->findText(cups.queue());
    ASSERT_GE(indeks, 0) << k7::Printers::names().join(QLatin1Char(',')).toStdString();
    Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(indeks);
    Zakladka<TTabWystaw>(*o).btnDrukujSmallClick(Zakladka<TTabWystaw>(*o).btnDrukujSmall);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();

    const auto zadania = cups.waitForJobs(2);
    ASSERT_EQ(zadania.size(), 2) << cups.errorLog().toStdString();
    EXPECT_EQ(zadania[0].title, QStringLiteral("Faktura VAT 12/03/2024 ORYGINAŁ"));
    EXPECT_EQ(zadania[1].title, QStringLiteral("Faktura VAT 12/03/2024 KOPIA"));
    const QString plik = folder.filePath(QStringLiteral("zadanie.pdf"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zadania[0].data);
    f.close();
    const QString t = wydruktest::tekstPdf(plik);
    for (const char* s : {"12/03/2024", "Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.",
                          "Zakład Ślusarski Gęś i Syn", "Śruba M8 ocynkowana", "ORYGINAŁ", "Strona 1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.left(400).toStdString();
}

} // namespace
