/*
 * Fetches the version text published on the update server, compares it with the running version
 * and lets one button act on the result. PrzyciskWersji calls SprawdzWersje, which builds the
 * address from SerwerAktualizacji, parses both versions with CzytajWersje and ranks them with
 * PorownajWersje. The button's caption is the state kept between clicks: it decides whether a
 * click runs the check or offers the download page.
 */
#include "shell/WersjaSprawdz.h"

#include "common/Util.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/MessageService.h"

#include <QFont>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>

QString SerwerAktualizacji()
{
    // An exception while reading the settings leaves this empty, and an entry stored as empty text
    // ends the same way; both take the default below.
    QString adres;
    try {
        adres = k7::IniFile(PlikUstawien())
                    .readString(QStringLiteral("Admin"), QStringLiteral("SerwerAktualizacji"),
                                QString::fromLatin1(DomyslnySerwerAktualizacji));
    } catch (...) {
    }
    if (adres.isEmpty())
        adres = QString::fromLatin1(DomyslnySerwerAktualizacji);
    // PlikWersji and the download path begin with a slash of their own, so a base that kept its
    // final slash would give a doubled one.
    while (adres.endsWith(QLatin1Char('/')))
        adres.chop(1);
    return adres;
}

QUrl StronaPobierania()
{
    return QUrl(SerwerAktualizacji() + QStringLiteral("/pobierz"));
}

std::optional<QList<int>> CzytajWersje(const QString& tekst)
{
    // At most six digits per group keep toInt well inside the range of int.
    static const QRegularExpression wzor(QStringLiteral("^\\d{1,6}(\\.\\d{1,6}){0,3}$"));
    const QString t = tekst.trimmed();
    if (!wzor.match(t).hasMatch())
        return std::nullopt;
    QList<int> grupy;
    for (const QString& g : t.split(QLatin1Char('.')))
        grupy << g.toInt();
    return grupy;
}

int PorownajWersje(const QList<int>& a, const QList<int>& b)
{
    // 7.9 ranks below 7.40 because 9 < 40, and 7.40 equals 7.40.0 because the absent group reads
    // as 0.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

WynikSprawdzenia SprawdzWersje(const QString& biezaca, k7::HttpClient& klient)
{
    WynikSprawdzenia w;
    const k7::HttpResponse odp = klient.get(QUrl(SerwerAktualizacji() + QString::fromLatin1(PlikWersji)));
    if (!odp.ok()) {
        w.stan = WynikSprawdzenia::Stan::BrakPolaczenia;
        w.blad = odp.errorString;
        return w;
    }
    const QString cale = QString::fromUtf8(odp.body);
    w.tekst = cale.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed().left(40);
    // The whole answer is parsed, not the shortened text: a version followed by a second line of
    // words gives Bledna, while tekst still holds the first line.
    const auto serwer = CzytajWersje(cale);
    const auto nasza = CzytajWersje(biezaca);
    if (!serwer || !nasza) {
        w.stan = WynikSprawdzenia::Stan::Bledna;
        return w;
    }
    const int r = PorownajWersje(*serwer, *nasza);
    w.stan = r > 0 ? WynikSprawdzenia::Stan::Nowsza
                   : (r == 0 ? WynikSprawdzenia::Stan::Aktualna : WynikSprawdzenia::Stan::Starsza);
    return w;
}

void PrzyciskWersji(QLineEdit* edtWersja, QLineEdit* edtWersjaN, QToolButton* pnlAktualizuj,
                    QProgressBar* progress)
{
    if (pnlAktualizuj->text() == QString::fromUtf8(NapisAktualizuj)) {
        // The installer is not fetched and run by the program; the person downloads it from the page.
        if (k7::messageBox(QStringLiteral("Uwaga!"),
                           QStringLiteral("Czy chcesz otworzyć stronę, z której można pobrać najnowszą "
                                          "wersję programu?"),
                           k7::MessageIcon::Question,
                           k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::Yes)
            k7::Launcher::instance().openUrl(StronaPobierania());
        return;
    }

    // The running version is written before the request, so the earlier text is kept for the
    // failure branch to put back.
    const QString poprzednia = edtWersja->text();
    edtWersja->setText(WersjaProgramu());
    k7::HttpClient klient;
    if (progress) {
        QObject::connect(&klient, &k7::HttpClient::progress, progress, [progress](qint64 ile, qint64 razem) {
            // A total of zero or less gives no percentage, and zero would divide by zero.
            if (razem > 0)
                progress->setValue(int(ile * 100 / razem));
        });
    }
    const WynikSprawdzenia w = SprawdzWersje(WersjaProgramu(), klient);
    if (w.stan == WynikSprawdzenia::Stan::BrakPolaczenia) {
        edtWersja->setText(poprzednia);
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Brak połączenia z serwerem."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    edtWersjaN->setText(w.tekst);
    QFont f = edtWersjaN->font();
    // Only Nowsza changes the caption, which sends the next click to the branch at the top; an
    // unreadable answer is shown in plain type like an equal or older version.
    const bool nowsza = w.stan == WynikSprawdzenia::Stan::Nowsza;
    f.setBold(nowsza);
    edtWersjaN->setFont(f);
    pnlAktualizuj->setText(QString::fromUtf8(nowsza ? NapisAktualizuj : NapisSprawdzWersje));
}
