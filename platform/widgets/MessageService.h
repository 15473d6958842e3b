#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

class QWidget;

namespace k7 {

enum class MessageIcon { None, Information, Warning, Question, Error };

enum class MessageButton {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// One box as it was shown, for tests.
struct MessageRecord
{
    enum class Kind { Message, Input, OpenFile, SaveFile, Directory, Notice };
    Kind kind = Kind::Message;
    QString caption;
    QString text; // message text; the prompt of an input box; the start folder of a file dialog
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons;
    MessageButton defaultButton = MessageButton::None;
    QString filter; // file dialogs
    MessageButton answer = MessageButton::None;
    QString answerText; // input boxes and file dialogs
};

// Every message box, input box and file or folder dialog of the program goes through the installed
// service. The program uses the widget service (Qt dialogs with Polish button texts); a test installs
// a ScriptedMessageService that answers from a queue and records every box.
class MessageService
{
public:
    virtual ~MessageService() = default;

    // Shows a modal box and returns the button pressed (Cancel or No for a closed box, as the buttons allow).
    virtual MessageButton message(const QString& caption, const QString& text, MessageIcon icon,
                                  MessageButtons buttons,
                                  MessageButton defaultButton = MessageButton::None) = 0;
    // Input box: true and the new text when accepted; text is left as it was when cancelled.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& text) = 0;
    // File dialogs: the chosen path, or the empty text when cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // A save dialog asks nothing of a file that exists: askSaveFileName does, through the service.
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
    // A notice without buttons for a wait the user cannot shorten, up until hideNotice(); the program
    // goes on meanwhile (the caller keeps the events flowing). It is not a box: nothing is answered.
    virtual void showNotice(const QString& caption, const QString& text) = 0;
    virtual void hideNotice() = 0;

    // The service in use; the widget service unless one was installed.
    static MessageService& instance();
    // Installs a service (not owned) and returns the previous one; nullptr restores the widget service.
    static MessageService* install(MessageService* service);

    // Caption of plain message boxes and of the standard error box; the program's name
    // (ProgramIdentity) until one is set.
    static QString applicationTitle();
    static void setApplicationTitle(const QString& title);

    // Where the standard error box leaves the text of a failure it told in other words (the engine's
    // text, a fault of the program); the program points it at its error log. Unset: nowhere.
    static void setEngineFailureLog(std::function<void(const std::exception&)> log);
    static const std::function<void(const std::exception&)>& engineFailureLog();
};

// Qt dialogs, modal over the active window. A splash window on screen is hidden while a dialog is
// up, so that the dialog is in front and can be reached; it comes back when the dialog closes.
class WidgetMessageService : public MessageService
{
public:
    MessageButton message(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageButton defaultButton = MessageButton::None) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& text) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    void showNotice(const QString& caption, const QString& text) override;
    void hideNotice() override;
};

// For tests: answers come from queues, every box is recorded.
// A message box with no queued answer gets the default answer when the box offers it, else its
// default button, else Ok/Yes/the first button offered. An input box without a queued answer is
// cancelled; a file dialog without one returns the empty text.
class ScriptedMessageService : public MessageService
{
public:
    MessageButton message(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageButton defaultButton = MessageButton::None) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& text) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    // Recorded as Kind::Notice (not among messages()).
    void showNotice(const QString& caption, const QString& text) override;
    void hideNotice() override {}

    void answer(MessageButton button) { m_answers.push_back(button); }
    void setDefaultAnswer(MessageButton button) { m_defaultAnswer = button; }
    // Next input box: accepted with the text given, or cancelled.
    void answerInput(const QString& text) { m_inputs.push_back({true, text}); }
    void cancelInput() { m_inputs.push_back({false, QString()}); }
    // Next file or folder dialog returns this path (empty: cancelled).
    void answerPath(const QString& path) { m_paths.push_back(path); }

    const QList<MessageRecord>& records() const { return m_records; }
    // Message boxes only (no input boxes or file dialogs).
    QList<MessageRecord> messages() const;
    // Texts of the message boxes, in order.
    QStringList texts() const;
    void clear() { m_records.clear(); }
    int pendingAnswers() const { return int(m_answers.size() + m_inputs.size() + m_paths.size()); }

private:
    QString path(MessageRecord::Kind kind, const QString& caption, const QString& dir, const QString& filter);

    std::deque<MessageButton> m_answers;
    std::deque<std::pair<bool, QString>> m_inputs;
    std::deque<QString> m_paths;
    MessageButton m_defaultAnswer = MessageButton::None;
    QList<MessageRecord> m_records;
};

// Shortcuts on the installed service.
MessageButton messageBox(const QString& caption, const QString& text, MessageIcon icon,
                         MessageButtons buttons, MessageButton defaultButton = MessageButton::None);
// Plain message box: the application title, no icon, OK.
void showMessage(const QString& text);
// What a box says of a failure, always in Polish: an engine failure the user can meet by its class, any
// other engine failure and a fault of the program (a standard exception) in general words, the program's
// own messages as they stand. Class names and the engine's or the library's English text go to the log.
QString failureText(const std::exception& e);
// An abort (EAbort) ends an action that has told the user why already: it is never shown.
bool isSilent(const std::exception& e);
// The standard error box for an exception that no handler caught: application title, error icon, OK,
// failureText; what that text leaves out goes to the failure log.
void showException(const std::exception& e);
bool inputQuery(const QString& caption, const QString& prompt, QString& text);
// Where to save a file: the save dialog at path, suffix ("pdf") added to a name chosen without one. A file
// that exists already is replaced only when the user answers Yes to the question; No shows the dialog
// again at that name. The empty text when cancelled.
QString askSaveFileName(const QString& caption, const QString& path, const QString& filter,
                        const QString& suffix);

} // namespace k7
