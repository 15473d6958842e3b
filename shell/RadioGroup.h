#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

// A framed group of radio buttons chosen by index, as the forms use them: setting the index from code
// behaves like the user's click when the choice changes (clicked is emitted), -1 chooses nothing, and an
// index beyond the last item chooses the last item.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr, int columns = 1);

    int ItemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QStringList items() const;
    QRadioButton* button(int index) const;

signals:
    // A choice was made, by the user or by setItemIndex.
    void clicked();

private:
    QButtonGroup m_group;
};
