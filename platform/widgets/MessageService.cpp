/*
 * Carries messages, questions, file choices and error reports from the program to the user. The
 * free functions go through MessageService::instance, which picks the installed service or else
 * the built-in widget one; the scripted service answers from queues and records each request
 * instead of opening windows. showException turns an exception into text through a table of rows
 * and may also hand it to the failure log. ButtonText objects temporarily replace the captions
 * that the widget boxes read through buttonText. The installed service, title, log, notice window
 * and captions are shared state without locking.
 */
#include "platform/widgets/MessageService.h"
#include "platform/widgets/ButtonText.h"

#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"
#include "platform/system/ProgramIdentity.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <new>

namespace k7 {

namespace {

// Null means the built-in widget service. The pointer is not owned: the installer must keep the
// service alive until another is installed.
MessageService* g_installed = nullptr;

QString& title()
{
    static QString t; // empty: the program's name
    return t;
}

// The order matters: buttons are added to a box in this order, and escapeAnswer falls back to the
// first match in it. A button missing here could not be shown.
const std::pair<MessageButton, QMessageBox::StandardButton> kButtons[] = {
    {MessageButton::Yes, QMessageBox::Yes},       {MessageButton::No, QMessageBox::No},
    {MessageButton::Ok, QMessageBox::Ok},         {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Abort, QMessageBox::Abort},   {MessageButton::Retry, QMessageBox::Retry},
    {MessageButton::Ignore, QMessageBox::Ignore},
};

// The default captions, used by buttonText when no ButtonText object has set another. None has no
// caption and gives an empty string.
QString polishText(MessageButton b)
{
    switch (b) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Cancel:
        return QStringLiteral("Anuluj");
    case MessageButton::Yes:
        return QStringLiteral("Tak");
    case MessageButton::No:
        return QStringLiteral("Nie");
    case MessageButton::Abort:
        return QStringLiteral("Przerwij");
    case MessageButton::Retry:
        return QStringLiteral("Ponów");
    case MessageButton::Ignore:
        return QStringLiteral("Ignoruj");
    case MessageButton::None:
        break;
    }
    return QString();
}

// The answer of a box that was closed without a button: Cancel, else No, else the only button.
MessageButton escapeAnswer(MessageButtons buttons)
{
    // Yes | No gives No; Ok | Cancel gives Cancel.
    if (buttons & MessageButton::Cancel)
        return MessageButton::Cancel;
    if (buttons & MessageButton::No)
        return MessageButton::No;
    if (buttons & MessageButton::Ok)
        return MessageButton::Ok;
    // When several buttons remain, the first in kButtons wins: Abort | Retry | Ignore gives Abort.
    for (const auto& [b, q] : kButtons)
        if (buttons & b)
            return b;
    return MessageButton::None;
}

// A splash stays on top of every window: a box shown under it could be neither seen nor clicked.
// The splashes step aside while the box is up and come back after it.
class SplashesHidden
{
public:
    SplashesHidden()
    {
        // Only visible splashes are collected, so one that was already hidden is not shown by the
        // destructor.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::SplashScreen && w->isVisible()) {
                w->hide();
                m_hidden.append(w);
            }
    }
    ~SplashesHidden()
    {
        for (const QPointer<QWidget>& w : m_hidden)
            if (w)
                w->show();
    }
    // A copy would show the splashes again when it ends, while the original's box may still be up.
    SplashesHidden(const SplashesHidden&) = delete;
    SplashesHidden& operator=(const SplashesHidden&) = delete;

private:
    // Guarded pointers, because a splash can be deleted while the box runs its event loop; the
    // destructor then skips it.
    QList<QPointer<QWidget>> m_hidden;
};

} // namespace

// Looks up the service on each call, so an install takes effect from the next request. A reference
// kept by a caller would go on naming the old service.
MessageService& MessageService::instance()
{
    static WidgetMessageService widgets;
    return g_installed ? *g_installed : widgets;
}

// Returns the service that was installed before, or null for the built-in one. Passing that value
// back to install restores the earlier state.
MessageService* MessageService::install(MessageService* service)
{
    MessageService* previous = g_installed;
    g_installed = service;
    return previous;
}

// The program's name is looked up at each call while no title is set, and setting an empty title
// returns to it.
QString MessageService::applicationTitle()
{
    return title().isEmpty() ? programIdentity().name : title();
}
void MessageService::setApplicationTitle(const QString& t)
{
    title() = t;
}

namespace {
// The static inside the function is built at first use, so the log can be set during start-up
// whatever the initialisation order of the source files.
std::function<void(const std::exception&)>& failureLog()
{
    static std::function<void(const std::exception&)> log;
    return log;
}
} // namespace

// Replaces the previous log; an empty function turns logging off, since showException tests it
// before calling.
void MessageService::setEngineFailureLog(std::function<void(const std::exception&)> log)
{
    failureLog() = std::move(log);
}

const std::function<void(const std::exception&)>& MessageService::engineFailureLog()
{
    return failureLog();
}

// ---- widgets ----

MessageButton WidgetMessageService::message(const QString& caption, const QString& text, MessageIcon icon,
                                            MessageButtons buttons, MessageButton defaultButton)
{
    // A box needs at least one button to give an answer; an empty set would make escapeAnswer
    // return None.
    if (!buttons)
        buttons = MessageButton::Ok;
    // Declared before the box, so destroyed after it: the splashes return only once the box is
    // gone.
    const SplashesHidden splashes;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    // Links each created button to its answer, for finding the escape button now and the clicked
    // one after exec.
    QList<std::pair<QAbstractButton*, MessageButton>> made;
    for (const auto& [b, q] : kButtons) {
        if (!(buttons & b))
            continue;
        QPushButton* pb = box.addButton(q);
        // Replaces Qt's own caption with the Polish one or the one set by a ButtonText object.
        pb->setText(buttonText(b));
        made.append({pb, b});
        // A default that is not among the buttons matches nothing here, and the choice is left to
        // QMessageBox.
        if (b == defaultButton)
            box.setDefaultButton(pb);
    }
    // Names the button that Esc and the window's close box stand for, so that closing always has a
    // defined answer, also for sets where Qt would find no escape button itself.
    const MessageButton escape = escapeAnswer(buttons);
    for (const auto& [pb, b] : made)
        if (b == escape)
            box.setEscapeButton(pb);
    box.exec();
    for (const auto& [pb, b] : made)
        if (box.clickedButton() == pb)
            return b;
    return escape;
}

// text is both the initial value and the result. It is overwritten only on OK, so after a cancel
// the caller still has its old value.
bool WidgetMessageService::inputQuery(const QString& caption, const QString& prompt, QString& text)
{
    const SplashesHidden splashes;
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(text);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Anuluj"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    text = dlg.textValue();
    return true;
}

QString WidgetMessageService::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const SplashesHidden splashes;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, filter);
}

// The dialog's own overwrite question is turned off because askSaveFileName asks it, after adding
// a suffix the dialog does not know of. A direct caller has to check for an existing file itself.
QString WidgetMessageService::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const SplashesHidden splashes;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString WidgetMessageService::existingDirectory(const QString& caption, const QString& dir)
{
    const SplashesHidden splashes;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}

namespace {

// The one notice window shared by showNotice and hideNotice. Closing the label deletes it, and the
// guarded pointer then becomes null, so a later showNotice builds a new one.
QPointer<QLabel>& noticeWindow()
{
    static QPointer<QLabel> w;
    return w;
}

} // namespace

void WidgetMessageService::showNotice(const QString& caption, const QString& text)
{
    QPointer<QLabel>& w = noticeWindow();
    // A notice still on screen is reused: only its title, text and size change.
    if (!w) {
        // Above the splash, which stays on top during the start.
        w = new QLabel();
        // With CustomizeWindowHint only the listed parts are drawn: a title bar without a close
        // button, as the program takes the notice away through hideNotice.
        w->setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setAlignment(Qt::AlignCenter);
        w->setMargin(24);
        w->setMinimumWidth(360);
    }
    w->setWindowTitle(caption.isEmpty() ? MessageService::applicationTitle() : caption);
    w->setText(text);
    w->adjustSize();
    w->show();
    w->raise();
    // Lets the notice appear although the caller keeps the event loop waiting. User input is held
    // back, so no click can start another action in the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WidgetMessageService::hideNotice()
{
    if (QPointer<QLabel>& w = noticeWindow())
        w->close();
}

// ---- scripted ----

MessageButton ScriptedMessageService::message(const QString& caption, const QString& text, MessageIcon icon,
                                              MessageButtons buttons, MessageButton defaultButton)
{
    // The same rule as in the widget service, so the record holds the buttons a user would have
    // seen.
    if (!buttons)
        buttons = MessageButton::Ok;
    MessageRecord r;
    r.kind = MessageRecord::Kind::Message;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    // The answer comes from the first source that has one: the queue, the service's default, the
    // box's default, Ok, Yes, then the escape answer. A queued answer is returned without
    // comparing it with the buttons; the others must be among them. With nothing queued and no
    // defaults, Yes | No gives Yes, while Retry | Cancel gives Cancel.
    if (!m_answers.empty()) {
        r.answer = m_answers.front();
        m_answers.pop_front();
    } else if (m_defaultAnswer != MessageButton::None && (buttons & m_defaultAnswer)) {
        r.answer = m_defaultAnswer;
    } else if (defaultButton != MessageButton::None && (buttons & defaultButton)) {
        r.answer = defaultButton;
    } else if (buttons & MessageButton::Ok) {
        r.answer = MessageButton::Ok;
    } else if (buttons & MessageButton::Yes) {
        r.answer = MessageButton::Yes;
    } else {
        r.answer = escapeAnswer(buttons);
    }
    m_records.append(r);
    return r.answer;
}

bool ScriptedMessageService::inputQuery(const QString& caption, const QString& prompt, QString& text)
{
    MessageRecord r;
    r.kind = MessageRecord::Kind::Input;
    r.caption = caption;
    r.text = prompt;
    r.buttons = MessageButton::Ok | MessageButton::Cancel;
    bool accepted = false;
    // An empty queue counts as a cancel. Each call uses up one entry, including an entry that
    // stands for a cancel, whose text is ignored.
    if (!m_inputs.empty()) {
        accepted = m_inputs.front().first;
        if (accepted)
            text = m_inputs.front().second;
        m_inputs.pop_front();
    }
    r.answer = accepted ? MessageButton::Ok : MessageButton::Cancel;
    // After a cancel this is the text the caller passed in, since it was left unchanged.
    r.answerText = text;
    m_records.append(r);
    return accepted;
}

// Common to the three path questions, which take their answers from one queue: the paths must be
// queued in the order the questions come, whatever their kind. The starting directory is recorded
// as the text. An empty queue or an empty queued path is a cancel.
QString ScriptedMessageService::path(MessageRecord::Kind kind, const QString& caption, const QString& dir,
                                     const QString& filter)
{
    MessageRecord r;
    r.kind = kind;
    r.caption = caption;
    r.text = dir;
    r.filter = filter;
    if (!m_paths.empty()) {
        r.answerText = m_paths.front();
        m_paths.pop_front();
    }
    r.answer = r.answerText.isEmpty() ? MessageButton::Cancel : MessageButton::Ok;
    m_records.append(r);
    return r.answerText;
}

QString ScriptedMessageService::openFileName(const QString& caption, const QString& dir,
                                             const QString& filter)
{
    return path(MessageRecord::Kind::OpenFile, caption, dir, filter);
}

QString ScriptedMessageService::saveFileName(const QString& caption, const QString& dir,
                                             const QString& filter)
{
    return path(MessageRecord::Kind::SaveFile, caption, dir, filter);
}

QString ScriptedMessageService::existingDirectory(const QString& caption, const QString& dir)
{
    return path(MessageRecord::Kind::Directory, caption, dir, QString());
}

void ScriptedMessageService::showNotice(const QString& caption, const QString& text)
{
    MessageRecord r;
    r.kind = MessageRecord::Kind::Notice;
    r.caption = caption;
    r.text = text;
    m_records.append(r);
}

// Leaves out inputs, path questions and notices, and keeps the order in which the messages came.
QList<MessageRecord> ScriptedMessageService::messages() const
{
    QList<MessageRecord> out;
    for (const MessageRecord& r : m_records)
        if (r.kind == MessageRecord::Kind::Message)
            out.append(r);
    return out;
}

QStringList ScriptedMessageService::texts() const
{
    QStringList out;
    for (const MessageRecord& r : m_records)
        if (r.kind == MessageRecord::Kind::Message)
            out << r.text;
    return out;
}

// ---- shortcuts ----

MessageButton messageBox(const QString& caption, const QString& text, MessageIcon icon,
                         MessageButtons buttons, MessageButton defaultButton)
{
    return MessageService::instance().message(caption, text, icon, buttons, defaultButton);
}

// Repeats the dialog until the user cancels, names a new file or agrees to replace an existing
// one. An empty result means cancelled. Nothing is created here, so the file may still appear or
// vanish before the caller writes it.
QString askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                        const QString& suffix)
{
    QString start = path;
    for (;;) {
        // With suffix "csv", the answer "raport" becomes "raport.csv", while "raport.txt" keeps
        // its own ending.
        QString file = MessageService::instance().saveFileName(caption, start, filter);
        if (file.isEmpty())
            return QString();
        // The question is about the file that will be written, suffix included.
        if (!suffix.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(file) ||
            messageBox(caption.isEmpty() ? MessageService::applicationTitle() : caption,
                       QStringLiteral("Plik „%1” już istnieje.\nCzy zastąpić go nowym plikiem?")
                           .arg(QDir::toNativeSeparators(file)),
                       MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                       MessageButton::No) == MessageButton::Yes)
            return file;
        // After a No the dialog opens again at the refused name, ready to be changed.
        start = file;
    }
}

void showMessage(const QString& text)
{
    MessageService::instance().message(MessageService::applicationTitle(), text, MessageIcon::None,
                                       MessageButton::Ok);
}

namespace {

// What a box says of a failure: the one table every report reads, the first row whose class the failure is
// of deciding. A class of its own (a subclass) takes its base's row until it is given one here.
struct FailureRow
{
    // A row's text is called only after its test returned true for the same exception, so it may
    // rely on what the test found.
    bool (*is)(const std::exception& e);
    QString (*text)(const std::exception& e);
};

// The pointer form of dynamic_cast gives null for another class instead of throwing, and
// subclasses of T match too.
template <typename T> bool isA(const std::exception& e)
{
    return dynamic_cast<const T*>(&e) != nullptr;
}

// The order decides: narrower rows must stand before wider ones, and the last row accepts
// everything, so a new row has to go above it.
const FailureRow failureRows[] = {
    // An engine failure the user can meet, by its class.
    {[](const std::exception& e) { return db::engineFailureOf(e) != db::EngineFailure::None; },
     [](const std::exception& e) { return db::engineFailureMessage(db::engineFailureOf(e)); }},
    {isA<EDatabaseError>,
     [](const std::exception&) {
         return QStringLiteral("Baza danych zgłosiła błąd; operacja nie została wykonana. Szczegóły błędu "
                               "zapisano w dzienniku błędów programu.");
     }},
    {isA<std::bad_alloc>,
     [](const std::exception&) {
         return QStringLiteral("Zabrakło pamięci operacyjnej. Zamknij inne programy i spróbuj ponownie.");
     }},
    // The program's own messages are Polish from where they are raised.
    {[](const std::exception& e) {
         // A blank message would give an empty box, so such an exception falls through to the
         // general text. Passing this test is also what makes the static_cast below valid.
         const auto* k = dynamic_cast<const Exception*>(&e);
         return k && !k->message().trimmed().isEmpty();
     },
     [](const std::exception& e) { return static_cast<const Exception&>(e).message(); }},
    // A fault of the program or a library's text.
    {[](const std::exception&) { return true; },
     [](const std::exception&) {
         return QStringLiteral("Wystąpił nieoczekiwany błąd programu. Szczegóły błędu zapisano w dzienniku "
                               "błędów programu.");
     }},
};

} // namespace

// The last row matches any exception, so the return after the loop only completes the function for
// the compiler.
QString failureText(const std::exception& e)
{
    for (const FailureRow& row : failureRows)
        if (row.is(e))
            return row.text(e);
    return QString();
}

// EAbort and its subclasses end an operation without an error box.
bool isSilent(const std::exception& e)
{
    return dynamic_cast<const EAbort*>(&e) != nullptr;
}

void showException(const std::exception& e)
{
    // Classified once here for tellEngineFailureOnce, which receives the box as a callback;
    // failureText does its own classification for the wording.
    const db::EngineFailure failure = db::engineFailureOf(e);
    const QString text = failureText(e);
    if (!isSilent(e))
        db::tellEngineFailureOnce(failure, [&] {
            MessageService::instance().message(MessageService::applicationTitle(), text, MessageIcon::Error,
                                               MessageButton::Ok);
        });
    const auto* k = dynamic_cast<const Exception*>(&e);
    // Logs whatever the box did not say in the exception's own words. A std::runtime_error is
    // shown as the general text, so its details go to the log; an Exception shown with its own
    // message is not logged here.
    if ((!k || k->message() != text) && MessageService::engineFailureLog())
        MessageService::engineFailureLog()(e);
}

bool inputQuery(const QString& caption, const QString& prompt, QString& text)
{
    return MessageService::instance().inputQuery(caption, prompt, text);
}

} // namespace k7

namespace k7 {

namespace {
// Holds only the captions currently replaced; a button without an entry has its Polish caption.
QHash<MessageButton, QString>& ownTexts()
{
    static QHash<MessageButton, QString> texts;
    return texts;
}
} // namespace

// The earlier caption is read in the initialiser, before the body overwrites it. Objects for the
// same button can be nested but must end in reverse order, or an outdated caption is put back.
ButtonText::ButtonText(MessageButton button, const QString& text)
    : m_button(button), m_previous(ownTexts().value(button))
{
    ownTexts().insert(button, text);
}

ButtonText::~ButtonText()
{
    // An empty earlier text stands for no entry, so the entry is removed and the Polish caption
    // applies again.
    if (m_previous.isEmpty())
        ownTexts().remove(m_button);
    else
        ownTexts().insert(m_button, m_previous);
}

QString buttonText(MessageButton button)
{
    const QString own = ownTexts().value(button);
    // An empty replacement counts as none, so a button is not left blank by it.
    return own.isEmpty() ? polishText(button) : own;
}

} // namespace k7
