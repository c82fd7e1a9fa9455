#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "templates/builttext.h"
#include "templates/gridtemplates.h"
#include "window/windowparts.h"

namespace tabrix::platform {
class TextPane;
}
namespace tabrix::runner {
class ResultView;
}

namespace tabrix::templates {

// The "Templates" tab: choosing a template in lstTemplates, or "Build Code", expands it from
// the current selection and appends it to txBuiltCode.
class CodeTemplates : public QObject {
    Q_OBJECT

public:
    CodeTemplates(window::WindowState& state, Ui::frmMain& ui, window::WindowServices& services,
                  const runner::ResultView& view, const browser::SchemaBrowser& browser,
                  QObject* parent = nullptr);

    void cdBuildCodeTemp_Click();
    void lstTemplates_Click();

    // The list's signals. A click and a move by keyboard both choose an entry; a click that
    // moves the selection builds once.
    void lstTemplates_SelectionChanged();
    void lstTemplates_ItemClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the template needs and is not given, said as the message that asks for it; "" when
    // it has all it needs.
    QString missingInput(const QString& name) const;
    BuiltText expand(const QString& name, platform::TextPane& pane);
    QString askValidityAnswer();
    GridColumns gridColumns() const;
    QList<QVariantList> selectedRows() const;

    window::WindowState& state_;
    Ui::frmMain& ui_;
    window::WindowServices& services_;
    const runner::ResultView& view_;
    const browser::SchemaBrowser& browser_;
    bool pressing_ = false;
    bool pressChangedSelection_ = false;
};

}  // namespace tabrix::templates
