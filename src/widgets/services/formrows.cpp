#include "widgets/services/formrows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace t4e {

QWidget *sideBySide(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets) {
        widget->setParent(box);
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    return box;
}

namespace {

// The width of a line edit whose text takes `pixels`: with its frame, its
// text margins and its own space on each side of the text.
int editorWidthFor(const QLineEdit *editor, int pixels)
{
    const QMargins margins = editor->textMargins();
    const int frame = editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor);
    constexpr int kInnerMargin = 2;
    return pixels + margins.left() + margins.right() + 2 * (frame + kInnerMargin);
}

} // namespace

void showCharacters(QLineEdit *editor, int characters)
{
    editor->setFixedWidth(editorWidthFor(editor, editor->fontMetrics().averageCharWidth() * characters));
}

void fitText(QLineEdit *editor, const QString &widest)
{
    // One pixel more for the cursor, which the line edit counts with the text.
    editor->setMinimumWidth(editorWidthFor(editor, editor->fontMetrics().horizontalAdvance(widest) + 1));
}

void fitPattern(QLineEdit *editor)
{
    const int characters = editor->inputMask().section(u';', 0, 0).remove(u'\\').size();
    editor->setMinimumWidth(editor->fontMetrics().horizontalAdvance(QString(characters + 1, u'9')) + 12);
}

void markRefused(QLineEdit *editor, bool refused)
{
    if (refused) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, QColor(255, 0, 0));
        editor->setPalette(palette);
    } else {
        editor->setPalette(QPalette()); // the inherited colours again
    }
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QLabel *prompt(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QLabel *valueLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace t4e
