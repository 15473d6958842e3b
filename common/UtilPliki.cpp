// Program folder and version, shared folders, month names and date texts, pictures, company header.

#include "common/NazwaStrony.h"
#include "common/Util.h"

#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/system/ProgramIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace {

// An empty text becomes "/", which is why profilWspolny and KatalogDokumentowUzytkownika test for
// emptiness before calling this.
QString zUkosnikiem(QString k)
{
    if (!k.endsWith(QLatin1Char('/')))
        k += QLatin1Char('/');
    return k;
}

// Appends a folder level, creating it when missing; a failure to create is ignored.
QString poziom(const QString& baza, const QString& nazwa)
{
    const QString k = zUkosnikiem(baza) + nazwa;
    if (!QFileInfo::exists(k))
        QDir().mkdir(k);
    return k;
}

// Empty when the variable is unset or empty, which its callers take as the signal to use the
// user's own folders. Otherwise it ends with a slash, so a name can be appended directly.
QString profilWspolny()
{
    const QString env = qEnvironmentVariable("ALLUSERSPROFILE");
    return env.isEmpty() ? QString() : zUkosnikiem(env);
}

// ---- JPEG ----

struct BladJpeg
{
    // Must stay the first member: libjpeg knows only the address of mgr, and wyjscieJpeg casts it
    // back to the whole structure to reach skok.
    jpeg_error_mgr mgr;
    std::jmp_buf skok;
};

// Stands in for libjpeg's default fatal-error handler, which would end the process. Such a handler
// must not return to the library, so it jumps to the setjmp point in dekodujJpeg.
void wyjscieJpeg(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<BladJpeg*>(cinfo->err)->skok, 1);
}

// Keeps libjpeg's messages off the standard error stream.
void komunikatJpeg(j_common_ptr) {}

// Decodes a JPEG file into 24-bit colour; an empty picture when it cannot be decoded.
QImage dekodujJpeg(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray dane = f.readAll();
    if (dane.isEmpty())
        return QImage();

    jpeg_decompress_struct cinfo;
    BladJpeg blad;
    // The error handlers and the jump point have to be in place before jpeg_create_decompress,
    // because that call can already report an error.
    cinfo.err = jpeg_std_error(&blad.mgr);
    blad.mgr.error_exit = wyjscieJpeg;
    blad.mgr.output_message = komunikatJpeg;
    // Nothing with a destructor may live between setjmp and a longjmp back to it.
    QImage* obraz = new QImage();
    // setjmp gives 0 on the first pass and 1 after wyjscieJpeg jumps back, so this branch runs
    // only after a decoding error. The pointer obraz has not changed since setjmp and still refers
    // to the picture, perhaps partly filled, that is dropped here.
    if (setjmp(blad.skok)) {
        jpeg_destroy_decompress(&cinfo);
        delete obraz;
        return QImage();
    }
    jpeg_create_decompress(&cinfo);
    // The decoder reads straight from the bytes of dane, which must therefore stay alive and
    // unchanged until decoding ends.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(dane.constData()),
                 (unsigned long)dane.size());
    jpeg_read_header(&cinfo, TRUE);
    // Has to come after jpeg_read_header, which sets the defaults, and before
    // jpeg_start_decompress, which uses them. RGB output gives the three bytes per pixel that
    // Format_RGB888 expects, for greyscale files too.
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    *obraz = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        // QImage pads its rows to four bytes, so each row's address is asked for anew: a row 5
        // pixels wide takes 16 bytes, not 15. Reading the row advances output_scanline, which ends
        // the loop.
        JSAMPROW wiersz = obraz->scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &wiersz, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // The copy shares the pixel data, so deleting obraz afterwards does not take it away.
    QImage wynik = *obraz;
    delete obraz;
    return wynik;
}

} // namespace

// ---- folders and version ----

void UstawKatalogProgramu(const QString& katalog)
{
    k7::setProgramFolder(zUkosnikiem(katalog));
}

QString KatalogProgramu()
{
    // The default is set on first use, because applicationDirPath needs the application object.
    // Without one the result stays empty and the next call tries again.
    if (k7::programFolder().isEmpty() && QCoreApplication::instance())
        k7::setProgramFolder(zUkosnikiem(QCoreApplication::applicationDirPath()));
    return k7::programFolder();
}

QString PlikUstawien()
{
    return KatalogProgramu() + QStringLiteral("Kalvento7.ini");
}

void UstawWersjeProgramu(const QString& wersja)
{
    k7::setProgramVersion(wersja);
}

QString WersjaProgramu()
{
    const QString wersja = k7::programVersion();
    return wersja.isEmpty() ? QStringLiteral("7.40") : wersja;
}

QString KatalogWspolny()
{
    QString baza = profilWspolny();
    if (baza.isEmpty()) {
        baza = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QDir().mkpath(baza);
    }
    // The inner call must come first to make the parent folder, since the mkdir in poziom creates
    // a single level.
    return zUkosnikiem(poziom(poziom(baza, QStringLiteral("Merivane")), QStringLiteral("Kalvento")));
}

QString KatalogDokumentow()
{
    QString dokumenty;
    const QString baza = profilWspolny();
    if (!baza.isEmpty()) {
        // The first name that exists as a folder wins, and none of them is created here. If all
        // are absent, dokumenty stays empty and KatalogWspolny serves instead; the user's own
        // folder is not tried in this branch.
        for (const char* nazwa : {"Documents", "Dokumenty", "Moje Dokumenty", "My Documents"}) {
            const QString k = baza + QString::fromUtf8(nazwa);
            if (QFileInfo(k).isDir()) {
                dokumenty = k;
                break;
            }
        }
    } else {
        dokumenty = KatalogDokumentowUzytkownika();
    }
    if (dokumenty.isEmpty())
        return KatalogWspolny();
    return zUkosnikiem(poziom(poziom(dokumenty, QStringLiteral("Merivane")), QStringLiteral("Kalvento")));
}

QString KatalogDokumentowUzytkownika()
{
    // Made when the desktop has not made it yet: what the user saves must not land in a hidden folder.
    const QString k = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (k.isEmpty() || !(QFileInfo(k).isDir() || QDir().mkpath(k)))
        return QString();
    return zUkosnikiem(k);
}

// ---- dates ----

QString NazwaMiesiaca(int miesiac)
{
    static const char* const nazwy[] = {"styczeń",  "luty",        "marzec",   "kwiecień",
                                        "maj",      "czerwiec",    "lipiec",   "sierpień",
                                        "wrzesień", "październik", "listopad", "grudzień"};
    return miesiac >= 1 && miesiac <= 12 ? QString::fromUtf8(nazwy[miesiac - 1]) : QString();
}

QString FormatujDate(const QDate& data, const QString& wzor)
{
    // Each token replaces its first occurrence among the pattern's own characters; the letters of a
    // day or month name inserted before are not taken for later tokens.
    static const char* const tokeny[] = {"dddd", "ddd", "dd",   "d",   "mmmm", "mmm",
                                         "mm",   "m",   "yyyy", "yyy", "yy",   "y"};
    QString tekst = wzor;
    // One flag per character of tekst: true while it comes from the pattern, false once inserted.
    // Both must keep the same length, as zWzoru is indexed with positions found in the text.
    QList<bool> zWzoru(tekst.size(), true);
    // Longer tokens come before their shorter forms; otherwise "d" would consume half of "dd".
    for (const char* t : tokeny) {
        const QString token = QString::fromLatin1(t);
        const QString male = tekst.toLower();
        int at = -1;
        // A hit that touches inserted text is passed over and the search moves on by one
        // character. After "mmmm" has become a month name, the "m" inside that name is not
        // replaced again.
        for (int from = 0; (from = int(male.indexOf(token, from))) >= 0; ++from) {
            bool wlasne = true;
            for (int i = 0; i < token.size(); ++i)
                wlasne = wlasne && zWzoru[from + i];
            if (wlasne) {
                at = from;
                break;
            }
        }
        if (at < 0)
            continue;
        const QString wstaw = k7::formatDateTime(token, data);
        // The flags are replaced over the same range as the text: "d" giving "15" removes one flag
        // and inserts two.
        tekst.replace(at, token.size(), wstaw);
        zWzoru.remove(at, token.size());
        zWzoru.insert(at, wstaw.size(), false);
    }
    return tekst;
}

// ---- pictures ----

std::optional<QImage> WczytajObraz(const QString& plik)
{
    // A folder of that name also counts as no file and gives nullopt.
    if (!QFileInfo(plik).isFile())
        return std::nullopt;
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    if (rozszerzenie == QLatin1String("bmp")) {
        QImage obraz;
        if (!obraz.load(plik, "BMP"))
            throw k7::EInvalidGraphic(QStringLiteral("Plik „%1” nie jest poprawnym obrazem BMP.").arg(plik));
        return obraz;
    }
    // Unlike the BMP and PNG branches, a failed decoding does not throw here, so a caller has to
    // test isNull as well as the optional.
    if (rozszerzenie == QLatin1String("jpg") || rozszerzenie == QLatin1String("gif"))
        return dekodujJpeg(plik);
    if (rozszerzenie == QLatin1String("png")) {
        QImage png;
        if (!png.load(plik, "PNG"))
            throw k7::EInvalidGraphic(QStringLiteral("Plik „%1” nie jest poprawnym obrazem PNG.").arg(plik));
        // Kept as a bitmap, which has no transparency: what was see-through lies on white paper.
        QImage obraz(png.size(), QImage::Format_RGB32);
        // A newly made QImage holds undefined pixels, so the fill must precede the drawing.
        obraz.fill(Qt::white);
        // The temporary painter ends with this statement, before the picture is returned.
        QPainter(&obraz).drawImage(0, 0, png);
        return obraz;
    }
    return QImage();
}

std::optional<QImage> UstawPodpis(const QString& plik)
{
    // The bare name means the copy kept in the program folder, not a file in whatever folder is current.
    const QString kopia = KatalogProgramu() + QLatin1String(PlikPodpisu);
    // Choosing the stored copy itself only reads it again; without this test the file would be
    // written over itself.
    const bool samaKopia = plik == QLatin1String(PlikPodpisu) ||
                           QFileInfo(plik).absoluteFilePath() == QFileInfo(kopia).absoluteFilePath();
    std::optional<QImage> obraz = WczytajObraz(samaKopia ? kopia : plik);
    // An empty picture, as from an unsupported extension, is not saved, so the earlier signature
    // stays. Whatever the source format, the copy is written as BMP.
    if (!samaKopia && obraz && !obraz->isNull()) {
        if (!obraz->save(kopia, "BMP"))
            throw k7::EFCreateError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(kopia));
    }
    return obraz;
}

std::optional<QImage> PobierzPodpis()
{
    try {
        return WczytajObraz(KatalogProgramu() + QLatin1String(PlikPodpisu));
    } catch (...) {
        // An unreadable signature is treated like an absent one, so the exceptions of WczytajObraz
        // do not reach the caller.
        return std::nullopt;
    }
}

// ---- company header ----

QStringList NaglowekFirmy(const std::function<QString(const QString&)>& pole)
{
    const QString kropka = QStringLiteral(" \u2022 ");
    auto p = [&](const char* nazwa) { return pole(QString::fromLatin1(nazwa)); };
    QStringList linie;

    // A card without a firm is named by its person; a row with no person's name column has none.
    QString firma = p("Firma");
    if (firma.trimmed().isEmpty()) {
        try {
            firma = NazwaStrony(firma, p("Nazwisko"));
        } catch (const std::exception&) {
        }
    }
    if (!firma.isEmpty())
        linie << firma;

    QString adres = p("Ulica");
    const QString kod = p("Kod");
    const QString miejscowosc = p("Miejscowosc");
    // The comma goes after the street, before whichever part follows: "Polna 1", "00-950" and
    // "Warszawa" give "Polna 1, 00-950 Warszawa", and without the code "Polna 1, Warszawa".
    if (!kod.isEmpty()) {
        if (!adres.isEmpty())
            adres += QStringLiteral(", ");
        adres += kod + QLatin1Char(' ');
    }
    if (!miejscowosc.isEmpty()) {
        if (!adres.isEmpty() && kod.isEmpty())
            adres += QStringLiteral(", ");
        adres += miejscowosc;
    }
    if (!adres.isEmpty())
        linie << adres;

    QString podatki;
    const QString nip = p("NIP");
    const QString regon = p("REGON");
    if (!nip.isEmpty()) {
        podatki = QStringLiteral("NIP: ") + nip;
        // The bullet is added only when both numbers are present, so a lone one has no stray
        // separator; the telephone line below works the same way.
        if (!regon.isEmpty())
            podatki += kropka;
    }
    if (!regon.isEmpty())
        podatki += QStringLiteral("REGON: ") + regon;
    if (!podatki.isEmpty())
        linie << podatki;

    QString telefony;
    const QString telefon = p("Telefon");
    const QString faks = p("Faks");
    if (!telefon.isEmpty()) {
        telefony = QStringLiteral("tel. ") + telefon;
        if (!faks.isEmpty())
            telefony += kropka;
    }
    if (!faks.isEmpty())
        telefony += QStringLiteral("fax: ") + faks;
    if (!telefony.isEmpty())
        linie << telefony;

    // These two get a line each, and an absent one leaves no gap.
    const QString email = p("Email");
    if (!email.isEmpty())
        linie << QStringLiteral("e-mail: ") + email;
    const QString www = p("www");
    if (!www.isEmpty())
        linie << www;
    return linie;
}
