#include "printouts/PlikPdf.h"

#include "common/Util.h"
#include "platform/report/PdfTarget.h"
#include "platform/report/Report.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString sekcja = QStringLiteral("Admin");
const QString klucz = QStringLiteral("FolderPDF");
} // namespace

QString NazwaPlikuPdf(const QString& tytul)
{
    QString nazwa;
    nazwa.reserve(tytul.size() + 4);
    for (const QChar c : tytul) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            nazwa += QLatin1Char('-');
        else
            nazwa += c;
    }
    nazwa = nazwa.trimmed();
    // "." and ".." name folders, not files.
    while (nazwa.startsWith(QLatin1Char('.')))
        nazwa.remove(0, 1);
    if (nazwa.isEmpty())
        nazwa = QStringLiteral("Wydruk");
    return nazwa + QStringLiteral(".pdf");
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
    const QString start = QDir(FolderPdf()).filePath(NazwaPlikuPdf(tytul));
    QString plik = k7::MessageService::instance().saveFileName(QStringLiteral("Zapisz wydruk jako PDF"),
                                                               start, QStringLiteral("Pliki PDF (*.pdf)"));
    if (plik.isEmpty())
        return QString();
    if (QFileInfo(plik).suffix().isEmpty())
        plik += QStringLiteral(".pdf");
    ZapamietajFolderPdf(plik);
    return plik;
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
}
