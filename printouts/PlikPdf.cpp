#include "printouts/PlikPdf.h"

#include "common/Util.h"
#include "platform/report/PdfTarget.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFiles.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
const QString sekcja = QStringLiteral("Admin");
const QString klucz = QStringLiteral("FolderPDF");
} // namespace

QString NazwaPlikuPdf(const QString& tytul)
{
    return k7::report::ReportExport::fileNameFromTitle(tytul) + QStringLiteral(".pdf");
}

QString FolderPdf()
{
    QString folder;
    try {
        folder = k7::IniFile(PlikUstawien()).readString(sekcja, klucz, QString());
    } catch (...) {
    }
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = KatalogDokumentowUzytkownika();
    if (folder.isEmpty())
        folder = KatalogDokumentow();
    return folder;
}

void ZapamietajFolderPdf(const QString& plik)
{
    try {
        k7::IniFile(PlikUstawien()).writeString(sekcja, klucz, QFileInfo(plik).absolutePath());
    } catch (...) {
        // Not remembering the folder costs the user one click next time; the PDF is written anyway.
    }
}

QString WybierzPlikPdf(const QString& tytul)
{
    return k7::report::ReportFiles::choose(QStringLiteral("Zapisz wydruk jako PDF"), tytul,
                                           QStringLiteral("Pliki PDF (*.pdf)"), QStringLiteral("pdf"));
}

void DrukujDoPlikuPdf(k7::report::Report& raport, const QString& plik, const QString& tytul,
                      const std::function<void()>& drukuj)
{
    k7::report::PdfTarget pdf(plik, tytul);
    raport.setPdfTarget(&pdf);
    try {
        drukuj();
    } catch (...) {
        raport.setPdfTarget(nullptr);
        throw;
    }
    raport.setPdfTarget(nullptr);
    if (!pdf.finish())
        throw k7::report::EPrintError(QStringLiteral("Nie można zapisać pliku %1").arg(plik));
    k7::report::ReportFiles::written(plik);
}

void UstawPlikiWydrukow(TForm_MainFaktury& okno)
{
    QPointer<TForm_MainFaktury> o(&okno);
    k7::report::ReportFiles::setRules(
        {FolderPdf, ZapamietajFolderPdf, [o](const QString& plik) {
             if (o)
                 o->PokazZapisanyPlik(plik);
         }});
}
