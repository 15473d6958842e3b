/*
 * Prepares one SQL statement through the engine's C client interface, runs it with bound values
 * and reads its rows. The constructor describes columns and parameters and gives the columns fixed
 * buffers; bind() only stores values, and run() converts them to the engine's forms at each
 * execution. After execute() or executeOne(), next() must be called before value() or record(),
 * which read the buffers the last row was written to. Two flags carry the state between them: a
 * row that came with the run, and an open cursor. The statement can be bound and run again without
 * being prepared anew.
 */
#include "platform/dataset/NativeStatement.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"

#include <QDateTime>
#include <QSqlField>

#include <ibase.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace k7::db {

namespace {

// A descriptor area of n variables with room for their values.
struct Obszar
{
    // Raw bytes, because an XSQLDA ends in an array whose length depends on the number of
    // variables.
    std::vector<char> pamiec;
    // One buffer for each variable. The descriptor's sqldata and sqlind point into these vectors,
    // so a buffer that is resized needs its pointer set again.
    std::vector<std::vector<char>> dane;
    std::vector<short> wskazniki;

    XSQLDA* da() { return reinterpret_cast<XSQLDA*>(pamiec.data()); }
    const XSQLDA* da() const { return reinterpret_cast<const XSQLDA*>(pamiec.data()); }

    // Clears the whole descriptor, pointers included, so it comes before any describe call. At
    // least one variable is allocated, because the structure itself contains one even for a
    // statement without parameters.
    void przydziel(int n)
    {
        pamiec.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = short(std::max(n, 1));
    }
    // The number the engine found, which may exceed the room in sqln; zmienna() is then valid only
    // for the variables there is room for.
    int ile() const { return da()->sqld; }
    XSQLVAR& zmienna(int i) { return da()->sqlvar[i]; }
    const XSQLVAR& zmienna(int i) const { return da()->sqlvar[i]; }
};

// Turns an engine scale into a factor: 2 gives 100, and 0 gives 1.
double potega10(int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

bool tekstowy(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

} // namespace

// Collects what a failed call says about a row conflict. The vector is a run of pairs, a kind and
// its value, except that a counted string takes three places; a wrong step would read values as
// kinds. For gds, isc_update_conflict, gds, isc_concurrent_transaction, number, 57, end, the
// result has konflikt set and inna 57.
Konflikt konfliktZ(const void* statusVector)
{
    Konflikt k;
    const auto* s = static_cast<const ISC_STATUS*>(statusVector);
    for (; *s != isc_arg_end; s += (*s == isc_arg_cstring ? 3 : 2)) {
        if (s[0] == isc_arg_gds && s[1] == isc_update_conflict)
            k.konflikt = true;
        else if (s[0] == isc_arg_gds && s[1] == isc_lock_timeout)
            k.czasMinal = true;
        else if (s[0] == isc_arg_gds && s[1] == isc_concurrent_transaction && s[2] != isc_arg_end) {
            // The number follows: a number, or (64 bits wide) a text.
            if (s[2] == isc_arg_number)
                k.inna = qint64(s[3]);
            else if (s[2] == isc_arg_string || s[2] == isc_arg_interpreted)
                k.inna = QByteArray(reinterpret_cast<const char*>(s[3])).toLongLong();
        }
    }
    return k;
}

struct NativeStatement::Native
{
    isc_stmt_handle stmt = 0;
    Obszar wejscie, wyjscie;
    // Kept apart because run() overwrites the descriptor with the form it sends. Without these, a
    // second run with a value of another kind would go by the first value's type instead of the
    // column's.
    std::vector<short> typyWejscia, skaleWejscia, podtypyWejscia, dlugosciWejscia; // as described
    // Stays 0 when the engine does not tell the kind; run() then does not treat the statement as a
    // select.
    int rodzaj = 0;                                                                // isc_info_sql_stmt_*
};

NativeStatement::NativeStatement(Connection& connection, const QString& sql)
    : m_connection(connection), m_sql(sql), m_n(std::make_unique<Native>())
{
    ISC_STATUS_ARRAY status;
    auto* db = static_cast<isc_db_handle*>(m_connection.nativeAttachment());
    auto* tr = static_cast<isc_tr_handle*>(m_connection.nativeTransaction());
    const QByteArray tekst = sql.toUtf8();
    // The destructor does not run when a constructor throws, so the handle is dropped here. The
    // message is taken first, and the drop gets a status vector of its own.
    const auto blad = [&] {
        const QString message = Connection::statusText(status);
        if (m_n->stmt) {
            ISC_STATUS_ARRAY pomin;
            isc_dsql_free_statement(pomin, &m_n->stmt, DSQL_drop);
        }
        m_connection.raiseError(sql, message);
    };
    if (isc_dsql_allocate_statement(status, db, &m_n->stmt))
        blad();
    m_n->wyjscie.przydziel(16);
    // A length of 0 tells the engine that the text ends at its zero byte, which constData()
    // provides.
    if (isc_dsql_prepare(status, tr, &m_n->stmt, 0, tekst.constData(), 3, m_n->wyjscie.da()))
        blad();
    // With 20 columns the first area of 16 is too small: the engine reports 20, the area grows and
    // is described again. The statement need not be prepared twice. The parameters below follow
    // the same pattern.
    if (m_n->wyjscie.ile() > m_n->wyjscie.da()->sqln) {
        m_n->wyjscie.przydziel(m_n->wyjscie.ile());
        if (isc_dsql_describe(status, &m_n->stmt, 1, m_n->wyjscie.da()))
            blad();
    }
    m_n->wejscie.przydziel(16);
    if (isc_dsql_describe_bind(status, &m_n->stmt, 1, m_n->wejscie.da()))
        blad();
    if (m_n->wejscie.ile() > m_n->wejscie.da()->sqln) {
        m_n->wejscie.przydziel(m_n->wejscie.ile());
        if (isc_dsql_describe_bind(status, &m_n->stmt, 1, m_n->wejscie.da()))
            blad();
    }
    char pytanie[] = {isc_info_sql_stmt_type};
    char odpowiedz[16] = {};
    if (isc_dsql_sql_info(status, &m_n->stmt, sizeof pytanie, pytanie, sizeof odpowiedz, odpowiedz))
        blad();
    // The answer is an item byte, a two-byte length and the value, low byte first. Bytes 4, 0, 1,
    // 0, 0, 0 after the item give dl 4 and rodzaj 1.
    if (odpowiedz[0] == isc_info_sql_stmt_type) {
        const short dl = short(isc_vax_integer(odpowiedz + 1, 2));
        m_n->rodzaj = int(isc_vax_integer(odpowiedz + 3, dl));
    }

    // Room for every result column in its own type, with its null indicator.
    Obszar& w = m_n->wyjscie;
    w.dane.resize(w.ile());
    w.wskazniki.assign(w.ile(), 0);
    for (int i = 0; i < w.ile(); ++i) {
        XSQLVAR& v = w.zmienna(i);
        // The lowest bit of sqltype only says whether the variable may be null. It is masked off
        // to compare types and set again below, so that the engine reports nulls through sqlind.
        const int typ = v.sqltype & ~1;
        // A varying text needs two more bytes for its length prefix: sqllen 30 takes 32. Other
        // kinds get at least 8 bytes.
        w.dane[i].assign(typ == SQL_VARYING ? v.sqllen + 2 : std::max<int>(v.sqllen, 8), 0);
        // These pointers stay good for the life of the statement, as the result buffers are not
        // resized after this loop.
        v.sqldata = w.dane[i].data();
        v.sqlind = &w.wskazniki[i];
        v.sqltype = short(typ | 1);
    }
    Obszar& p = m_n->wejscie;
    for (int i = 0; i < p.ile(); ++i) {
        m_n->typyWejscia.push_back(short(p.zmienna(i).sqltype & ~1));
        m_n->skaleWejscia.push_back(p.zmienna(i).sqlscale);
        m_n->podtypyWejscia.push_back(p.zmienna(i).sqlsubtype);
        m_n->dlugosciWejscia.push_back(p.zmienna(i).sqllen);
    }
    // Only the places are made here; run() sizes each buffer to the value it sends.
    p.dane.resize(p.ile());
    p.wskazniki.assign(p.ile(), 0);
    // The values start as null variants, so a parameter nobody binds is sent as NULL.
    m_values.resize(p.ile());
}

NativeStatement::~NativeStatement()
{
    if (m_n->stmt) {
        // Fails harmlessly when the attachment is already gone.
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &m_n->stmt, DSQL_drop);
    }
}

int NativeStatement::parameterCount() const
{
    return int(m_values.size());
}

// Positions count from zero. Nothing is converted or sent until the next run, and the value stays
// bound for later runs until it is replaced.
void NativeStatement::bind(int index, const QVariant& value)
{
    if (index < 0 || index >= m_values.size())
        throw EDatabaseError(QStringLiteral("Parameter %1 out of range in: %2").arg(index).arg(m_sql));
    m_values[index] = value;
}

void NativeStatement::execute()
{
    run(false);
}

// Spares the separate fetch for a select expected to give one row. No row and several rows are
// still handled, and the caller reads the result through next() either way.
void NativeStatement::executeOne()
{
    run(true);
}

// Each value goes in a form chosen from the parameter's described type and the variant's own kind,
// and the descriptor is rewritten to match. The engine then converts from that form to the column.
void NativeStatement::run(bool one)
{
    // A cursor left open by the previous run must be closed before the statement can be executed
    // again.
    finish();
    Obszar& p = m_n->wejscie;
    for (int i = 0; i < p.ile(); ++i) {
        XSQLVAR& v = p.zmienna(i);
        std::vector<char>& d = p.dane[i];
        const QVariant& x = m_values[i];
        const short cel = m_n->typyWejscia[i];
        v.sqlind = &p.wskazniki[i];
        p.wskazniki[i] = x.isNull() ? -1 : 0;
        // Cleared because the previous run may have left the subtype or scale of another form
        // here.
        v.sqlsubtype = 0;
        v.sqlscale = 0;
        // Builds a varying text: a two-byte length, then the bytes. A text of 7 bytes fills a
        // buffer of 9, while sqllen says 7, since the prefix is not counted.
        const auto jakoTekst = [&](const QByteArray& b) {
            d.assign(b.size() + 2, 0);
            const unsigned short n = static_cast<unsigned short>(b.size());
            std::memcpy(d.data(), &n, 2);
            std::memcpy(d.data() + 2, b.constData(), b.size());
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = short(b.size());
            // For text columns the subtype carries the character set; for other targets it stays
            // 0.
            if (cel == SQL_TEXT || cel == SQL_VARYING)
                v.sqlsubtype = m_n->podtypyWejscia[i];
        };
        if (x.isNull()) {
            // The described type and length, with the null indicator set.
            const short dl = m_n->dlugosciWejscia[i];
            d.assign(std::max<int>(dl, 8) + 2, 0);
            v.sqltype = short(cel | 1);
            v.sqllen = dl;
            v.sqlsubtype = m_n->podtypyWejscia[i];
            v.sqlscale = m_n->skaleWejscia[i];
            v.sqldata = d.data();
            continue;
        }
        if (cel == SQL_BLOB && x.metaType().id() == QMetaType::QByteArray) {
            // Binary content (an image) goes byte for byte into a blob of its own; a text goes as a text,
            // which the engine converts to the column's character set.
            const QByteArray b = x.toByteArray();
            // The engine fills in this id, and the id, not the content, is what the parameter
            // carries.
            ISC_QUAD id{};
            isc_blob_handle blob = 0;
            ISC_STATUS_ARRAY st;
            if (isc_create_blob2(st, static_cast<isc_db_handle*>(m_connection.nativeAttachment()),
                                 static_cast<isc_tr_handle*>(m_connection.nativeTransaction()), &blob, &id, 0,
                                 nullptr))
                m_connection.raiseStatus(m_sql, st);
            // A segment's length is an unsigned short, so long content is cut into pieces: 70000
            // bytes go as 32768, 32768 and 4464. An empty array writes no segment but still makes
            // an empty blob, which is not NULL.
            for (qsizetype od = 0; od < b.size(); od += 32768) {
                const auto ile = static_cast<unsigned short>(std::min<qsizetype>(32768, b.size() - od));
                if (isc_put_segment(st, &blob, ile, b.constData() + od)) {
                    // A separate vector, so that cancelling does not overwrite the error about to
                    // be raised.
                    ISC_STATUS_ARRAY pominiety;
                    isc_cancel_blob(pominiety, &blob);
                    m_connection.raiseStatus(m_sql, st);
                }
            }
            // The blob must be closed before the statement can store its id.
            if (isc_close_blob(st, &blob))
                m_connection.raiseStatus(m_sql, st);
            d.assign(sizeof id, 0);
            std::memcpy(d.data(), &id, sizeof id);
            v.sqltype = SQL_BLOB | 1;
            v.sqllen = short(sizeof id);
            v.sqlsubtype = m_n->podtypyWejscia[i];
            v.sqldata = d.data();
            continue;
        }
        // A text for a column of another kind is left to the engine's conversion.
        if (cel == SQL_TEXT || cel == SQL_VARYING || cel == SQL_BLOB || tekstowy(x)) {
            jakoTekst(x.toString().toUtf8());
        } else if (cel == SQL_SHORT || cel == SQL_LONG || cel == SQL_INT64) {
            // A column with two decimals has scale -2, so 12.34 is sent as 1234 with scale -2.
            // Rounding is needed because the product in floating point can land just beside the
            // whole number. A double for a column without decimals is rounded too: 2.5 goes as 3.
            const short skala = m_n->skaleWejscia[i];
            const qint64 n = skala < 0 ? std::llround(x.toDouble() * potega10(-skala))
                                       : (x.metaType().id() == QMetaType::Double ? std::llround(x.toDouble())
                                                                                 : x.toLongLong());
            d.assign(8, 0);
            std::memcpy(d.data(), &n, 8);
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = 8;
            v.sqlscale = skala < 0 ? skala : 0;
        } else if (cel == SQL_FLOAT || cel == SQL_DOUBLE || cel == SQL_D_FLOAT) {
            const double n = x.toDouble();
            d.assign(8, 0);
            std::memcpy(d.data(), &n, 8);
            v.sqltype = SQL_DOUBLE | 1;
            v.sqllen = 8;
        } else if (cel == SQL_TYPE_DATE) {
            const QDate data = x.toDate();
            struct tm t = {};
            // struct tm counts years from 1900 and months from 0, so 2024-03-05 becomes 124, 2 and
            // 5.
            t.tm_year = data.year() - 1900;
            t.tm_mon = data.month() - 1;
            t.tm_mday = data.day();
            ISC_DATE n;
            isc_encode_sql_date(&t, &n);
            d.assign(sizeof n, 0);
            std::memcpy(d.data(), &n, sizeof n);
            v.sqltype = SQL_TYPE_DATE | 1;
            v.sqllen = short(sizeof n);
        } else if (cel == SQL_TIMESTAMP || cel == SQL_TYPE_TIME) {
            const QDateTime chwila = x.toDateTime();
            struct tm t = {};
            t.tm_year = chwila.date().year() - 1900;
            t.tm_mon = chwila.date().month() - 1;
            t.tm_mday = chwila.date().day();
            t.tm_hour = chwila.time().hour();
            t.tm_min = chwila.time().minute();
            t.tm_sec = chwila.time().second();
            ISC_TIMESTAMP n;
            isc_encode_timestamp(&t, &n);
            // struct tm has no milliseconds, and the engine counts time in ten-thousandths of a
            // second: 250 ms adds 2500.
            n.timestamp_time += ISC_TIME(chwila.time().msec() * 10);
            d.assign(sizeof n, 0);
            if (cel == SQL_TYPE_TIME) {
                std::memcpy(d.data(), &n.timestamp_time, sizeof n.timestamp_time);
                v.sqllen = short(sizeof n.timestamp_time);
            } else {
                std::memcpy(d.data(), &n, sizeof n);
                v.sqllen = short(sizeof n);
            }
            v.sqltype = short(cel | 1);
        } else if (cel == SQL_BOOLEAN) {
            const FB_BOOLEAN n = x.toBool() ? FB_TRUE : FB_FALSE;
            d.assign(8, 0);
            std::memcpy(d.data(), &n, sizeof n);
            v.sqltype = SQL_BOOLEAN | 1;
            v.sqllen = short(sizeof n);
        } else {
            // Kinds without a branch of their own also go as text, for the engine to convert.
            jakoTekst(x.toString().toUtf8());
        }
        // Set last, because filling the buffer may have moved it.
        v.sqldata = d.data();
    }

    ISC_STATUS_ARRAY status;
    // Asked for at each run, not kept from the constructor, so the statement runs in the
    // connection's current transaction.
    auto* tr = static_cast<isc_tr_handle*>(m_connection.nativeTransaction());
    // A statement that waited for another transaction's lock on a row and then found the row changed by
    // its commit fails with an update conflict, and the engine has undone it alone; in a read-committed
    // transaction the same statement run again reads the row as now committed and goes on. A real
    // deadlock is reported after a few tries. A wait that ran out the transaction's lock timeout is
    // reported by this engine with the same update conflict, naming the other transaction: told apart by
    // the engine's own word that the transaction still runs (or by isc_lock_timeout, where it is given),
    // it is not run again.
    const auto uruchom = [&](auto&& wykonaj) {
        for (int proba = 1;; ++proba) {
            // The callable returns true on failure, with the reason left in status.
            if (!wykonaj())
                return;
            const Konflikt k = konfliktZ(status);
            // Decided before any retry. If the conflict names transaction 57 and 57 is still
            // running, the wait ran out and the failure is told at once; if 57 has ended, the
            // statement is tried again.
            if (k.czasMinal || (k.konflikt && m_connection.transactionActive(k.inna)))
                throw ELockTimeout(Connection::statusText(status));
            // Other errors are raised on the first try, conflicts on the twentieth. The loop has
            // no other way out on these paths, so raiseStatus() has to throw.
            if (!k.konflikt || proba >= 20)
                m_connection.raiseStatus(m_sql, status);
        }
    };
    const bool wybor =
        m_n->rodzaj == isc_info_sql_stmt_select || m_n->rodzaj == isc_info_sql_stmt_select_for_upd;
    // Not a select, yet it has result columns, so its row must be collected by the execution
    // itself.
    const bool zwraca = !wybor && m_n->wyjscie.ile() > 0;
    if (wybor && one) {
        // A singleton select: the engine reads the row (and checks there is no second) with the run.
        bool brak = false, wiele = false;
        uruchom([&] {
            const ISC_STATUS r = isc_dsql_execute2(status, tr, &m_n->stmt, 1, p.da(), m_n->wyjscie.da());
            // No row is told as the end of the stream; more than one, as the singleton's error.
            brak = r != 0 && status[0] == isc_arg_gds && status[1] == isc_stream_eof;
            wiele = r != 0 && status[0] == isc_arg_gds && status[1] == isc_sing_select_err;
            // No row and several rows are answers here, not failures, so they are kept from the
            // retry and raising code and handled after the call.
            return r != 0 && !brak && !wiele;
        });
        if (!wiele) {
            // With no row both flags stay false, and next() returns false at once.
            m_rowReady = !brak;
            return;
        }
        // A table whose key is not kept unique: the rows are read as a cursor, the first one first.
        ISC_STATUS_ARRAY zamknij;
        isc_dsql_free_statement(zamknij, &m_n->stmt, DSQL_close); // a cursor the singleton may have left
    }
    if (zwraca) {
        // UPDATE ... RETURNING: the row comes back with the run, in one round trip.
        uruchom([&] { return isc_dsql_execute2(status, tr, &m_n->stmt, 1, p.da(), m_n->wyjscie.da()) != 0; });
        m_rowReady = true;
        return;
    }
    // Also reached by a singleton select that met several rows: it runs a second time, now as a
    // cursor, with the parameters already prepared above.
    uruchom([&] { return isc_dsql_execute(status, tr, &m_n->stmt, 1, p.da()) != 0; });
    // Set only after success, so a failed run leaves no cursor for finish() to close.
    m_cursor = wybor;
}

bool NativeStatement::next()
{
    // A row that came with the run is handed out once. No cursor is open then, so the following
    // call returns false.
    if (m_rowReady) {
        m_rowReady = false;
        m_onRow = true;
        return true;
    }
    m_onRow = false;
    if (!m_cursor)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS r = isc_dsql_fetch(status, &m_n->stmt, 1, m_n->wyjscie.da());
    // The engine returns 100 at the end of the rows. Closing the cursor here makes further calls
    // return false without asking the engine.
    if (r == 100) {
        finish();
        return false;
    }
    if (r)
        m_connection.raiseStatus(m_sql, status);
    m_onRow = true;
    return true;
}

// Reads the buffers the next fetch will overwrite. A NULL in a known kind of column comes back as
// a null variant that still has a type, which record() needs; without a current row or with a
// column out of range the variant has none.
QVariant NativeStatement::value(int column) const
{
    const Obszar& w = m_n->wyjscie;
    if (!m_onRow || column < 0 || column >= w.ile())
        return {};
    const XSQLVAR& v = w.zmienna(column);
    const int typ = v.sqltype & ~1;
    const char* d = v.sqldata;
    const bool pusty = *v.sqlind < 0;
    // Copies as many bytes as the described type has and widens them. memcpy avoids reading a
    // number through a pointer into a char buffer.
    const auto calkowita = [&]() -> qint64 {
        switch (typ) {
        case SQL_SHORT: {
            short n;
            std::memcpy(&n, d, sizeof n);
            return n;
        }
        case SQL_LONG: {
            ISC_LONG n;
            std::memcpy(&n, d, sizeof n);
            return n;
        }
        default: {
            ISC_INT64 n;
            std::memcpy(&n, d, sizeof n);
            return n;
        }
        }
    };
    switch (typ) {
    case SQL_TEXT:
        // Fixed-width text comes at its full sqllen, padding spaces included.
        return pusty ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromUtf8(d, v.sqllen));
    case SQL_VARYING: {
        if (pusty)
            return QVariant(QMetaType::fromType<QString>());
        unsigned short n;
        std::memcpy(&n, d, 2);
        return QString::fromUtf8(d + 2, n);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Scaled integers become doubles: 1234 with scale -2 gives 12.34. NULL gets the double
        // type too, so the column's type does not change from row to row.
        if (v.sqlscale < 0)
            return pusty ? QVariant(QMetaType::fromType<double>())
                         : QVariant(double(calkowita()) / potega10(-v.sqlscale));
        if (typ == SQL_INT64)
            return pusty ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(calkowita()));
        return pusty ? QVariant(QMetaType::fromType<int>()) : QVariant(int(calkowita()));
    case SQL_FLOAT: {
        if (pusty)
            return QVariant(QMetaType::fromType<double>());
        float n;
        std::memcpy(&n, d, sizeof n);
        return double(n);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        if (pusty)
            return QVariant(QMetaType::fromType<double>());
        double n;
        std::memcpy(&n, d, sizeof n);
        return n;
    }
    case SQL_TYPE_DATE: {
        if (pusty)
            return QVariant(QMetaType::fromType<QDate>());
        ISC_DATE n;
        std::memcpy(&n, d, sizeof n);
        struct tm t = {};
        isc_decode_sql_date(&n, &t);
        return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
    case SQL_TIMESTAMP: {
        if (pusty)
            return QVariant(QMetaType::fromType<QDateTime>());
        ISC_TIMESTAMP n;
        std::memcpy(&n, d, sizeof n);
        struct tm t = {};
        isc_decode_timestamp(&n, &t);
        // The remainder below one second is in ten-thousandths: 36612500 is 01:01:01 with 2500
        // left, which gives 250 ms.
        return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                         QTime(t.tm_hour, t.tm_min, t.tm_sec, int((n.timestamp_time % 10000) / 10)));
    }
    case SQL_TYPE_TIME: {
        if (pusty)
            return QVariant(QMetaType::fromType<QTime>());
        ISC_TIME n;
        std::memcpy(&n, d, sizeof n);
        struct tm t = {};
        isc_decode_sql_time(&n, &t);
        return QTime(t.tm_hour, t.tm_min, t.tm_sec, int((n % 10000) / 10));
    }
    case SQL_BOOLEAN:
        return pusty ? QVariant(QMetaType::fromType<bool>())
                     : QVariant(*reinterpret_cast<const FB_BOOLEAN*>(d) != 0);
    case SQL_BLOB: {
        if (pusty)
            return QVariant(QMetaType::fromType<QString>());
        ISC_QUAD id;
        std::memcpy(&id, d, sizeof id);
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        auto* db = static_cast<isc_db_handle*>(m_connection.nativeAttachment());
        auto* tr = static_cast<isc_tr_handle*>(m_connection.nativeTransaction());
        // The row holds only the blob's id. The content is read here, in the connection's current
        // transaction, and again at each call for the same column.
        if (isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr))
            m_connection.raiseStatus(m_sql, status);
        QByteArray tresc;
        char kawalek[8192];
        unsigned short dl = 0;
        ISC_STATUS r;
        // isc_segment means that the segment was longer than the buffer and the rest follows, so
        // it counts as success: a segment of 20000 bytes arrives as 8192, 8192 and 3616.
        while ((r = isc_get_segment(status, &blob, &dl, sizeof kawalek, kawalek)) == 0 ||
               status[1] == isc_segment)
            tresc.append(kawalek, dl);
        const bool koniec = status[1] == isc_segstr_eof;
        // Taken before the blob is closed, as that call writes over status.
        const QString message = koniec ? QString() : Connection::statusText(status);
        isc_close_blob(status, &blob);
        if (!koniec)
            m_connection.raiseError(m_sql, message);
        // Subtype 1 is text; other blobs are returned as bytes.
        if (v.sqlsubtype == 1)
            return QString::fromUtf8(tresc);
        return tresc;
    }
    default:
        return {};
    }
}

// Needs a current row: without one the fields have names but neither types nor values. Blob
// columns are read in full as well.
QSqlRecord NativeStatement::record() const
{
    QSqlRecord r;
    const Obszar& w = m_n->wyjscie;
    for (int i = 0; i < w.ile(); ++i) {
        const XSQLVAR& v = w.zmienna(i);
        const QVariant x = value(i);
        // The alias is the name the query gives the column, or the column's own name when it gives
        // none.
        QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length), x.metaType());
        f.setValue(x);
        r.append(f);
    }
    return r;
}

// Adds up the inserted, updated and deleted rows of the last run; rows merely read are not
// counted. Returns -1 when the engine's answer is of another kind.
int NativeStatement::rowsAffected()
{
    char pytanie[] = {isc_info_sql_records};
    char odpowiedz[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &m_n->stmt, sizeof pytanie, pytanie, sizeof odpowiedz, odpowiedz))
        m_connection.raiseStatus(m_sql, status);
    if (odpowiedz[0] != isc_info_sql_records)
        return -1;
    int wiersze = 0;
    // Skips the outer item byte and its two-byte length. Inside, each counter has the same layout:
    // an update count with bytes 4, 0, 3, 0, 0, 0 after its item adds 3 and moves p on by 7.
    const char* p = odpowiedz + 3;
    while (*p != isc_info_end && p < odpowiedz + sizeof odpowiedz - 3) {
        const char rodzaj = *p++;
        const short dl = short(isc_vax_integer(p, 2));
        p += 2;
        const int n = int(isc_vax_integer(p, dl));
        p += dl;
        if (rodzaj == isc_info_req_insert_count || rodzaj == isc_info_req_update_count ||
            rodzaj == isc_info_req_delete_count)
            wiersze += n;
    }
    return wiersze;
}

// Forgets the current row and closes the cursor if one is open, so repeated calls do no harm. The
// prepared statement and the bound values remain, ready for another run. The result of closing is
// ignored.
void NativeStatement::finish()
{
    m_rowReady = false;
    m_onRow = false;
    if (!m_cursor)
        return;
    m_cursor = false;
    ISC_STATUS_ARRAY status;
    isc_dsql_free_statement(status, &m_n->stmt, DSQL_close);
}

} // namespace k7::db
