// A real invoice printed by the program into a PDF file and read back as its customer would read it.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "platform/report/PreviewWindow.h"
#include "platform/system/Printers.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

using wydruktest::Faktura;

// Prints the fixture's invoice unchanged and looks for its texts in the PDF. They include Polish
// letters, typographic quotes and an apostrophe, and both ORYGINAŁ and KOPIA, so the one file must
// hold the original and the copy.
TEST_F(Faktura, ThreeLineInvoiceAsPdfCarriesEveryPartySumAndLine)
{
    const QString plik = pdf();
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    for (const char* s :
         {"12/03/2024", "Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.", "Zakład Ślusarski Gęś i Syn",
          "Śruba M8 ocynkowana", "Książka „Łódź i okolice”", "Usługa szkoleniowa", "ORYGINAŁ", "KOPIA",
          "Strona 1/1", "O'Briena", "Źródlanej", "zw."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The README's picture is rendered from this file.
    if (qEnvironmentVariableIsSet("K7_PDF_FAKTURY"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_FAKTURY"));
}

TEST_F(Faktura, FirstPdfOfANewInstallationIsWrittenAndOfferedInTheDocumentsFolder)
{
    // Nothing chosen on "Administracja" yet: a new installation starts on the built-in PDF entry.
    EXPECT_EQ(Zakladka<TTabAdministracja>(*o).ComboBox1->currentText(), k7::Printers::pdfName());
    // A user whose desktop has not made a documents folder yet.
    QTemporaryDir dom;
    // qgetenv gives a null array for a variable that is not set, which is how the restoring code
    // below tells "unset" from "empty".
    const QByteArray home = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dom.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dom.path() + QStringLiteral("/.config")).toUtf8());
    // The answer lies outside the temporary home, so the path the dialog offered can be told apart
    // from the one the user picked.
    const QString plik = folder.filePath(QStringLiteral("pierwsza.pdf"));
    // The answer must be ready before the click, which asks for the path while it runs.
    boxes->answerPath(plik);
    Zakladka<TTabWystaw>(*o).sbtnDrukujPDF->click();
    // The environment is restored before the first ASSERT, which could otherwise leave the test
    // early and pass the temporary home on to later ones.
    qputenv("HOME", home);
    xdg.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", xdg);

    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    ASSERT_TRUE(QFile::exists(plik));
    EXPECT_TRUE(wydruktest::tekstPdf(plik).contains(QStringLiteral("12/03/2024")));
    const auto zapis =
        std::find_if(boxes->records().begin(), boxes->records().end(),
                     [](const k7::MessageRecord& r) { return r.kind == k7::MessageRecord::Kind::SaveFile; });
    // The iterator is used right below, so the test stops if no save dialog was recorded.
    ASSERT_NE(zapis, boxes->records().end());
    EXPECT_TRUE(zapis->text.startsWith(dom.path() + QStringLiteral("/Documents/")))
        << zapis->text.toStdString();
    // The missing folder must have been created, not merely named in the dialog.
    EXPECT_TRUE(QFileInfo(dom.path() + QStringLiteral("/Documents")).isDir());
}

TEST_F(Faktura, PreviewShowsTheFirstPageAndSavesNothing)
{
    // Zero means that the hook never ran, as pages are counted from 1.
    int strona = 0;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        strona = w.currentPage();
        if (qEnvironmentVariableIsSet("K7_PODGLAD_PNG")) {
            w.resize(1100, 950);
            w.grab().save(qEnvironmentVariable("K7_PODGLAD_PNG"));
        }
    });
    // Ticked on purpose: the editor must still hold the invoice number after the preview, and no
    // row may have reached FAKTURY.
    Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(true);
    Zakladka<TTabWystaw>(*o).btnPodglad->click();
    EXPECT_EQ(strona, 1);
    EXPECT_EQ(strony().text(QStringLiteral("QRLabel25")), QStringLiteral("ORYGINAŁ"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
}

} // namespace
