#pragma once

#include <QLabel>
#include <QStringList>

namespace tabrix::runner {

// The lines of a text wrapped at word boundaries (anywhere inside a longer word) to a width
// in pixels, its own line breaks kept; when it needs more than maxLines, the last line holds
// the rest, cut with an ellipsis.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines);

// The statement above the grid: wrapped to at most three lines of the width it is given and
// elided after them, the whole statement in its tool tip. However long, it never asks the
// window for more width.
class StatementCaption : public QLabel {
    Q_OBJECT

public:
    static constexpr int kMaxLines = 3;

    explicit StatementCaption(QWidget* parent = nullptr);

    void setStatement(const QString& statement);
    QString statement() const { return statement_; }
    // Shows another text in place of the statement, which setStatement shows again.
    void showInstead(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLines();

    QString statement_;
    QString shown_;
};

}  // namespace tabrix::runner
