/*
 * Drives the Templates tab: it takes the selected template name, checks its input, expands it and
 * adds the text to txBuiltCode. The inputs are the table and field lists, the result grid and the
 * window state. An event filter on the list's viewport watches mouse presses. A click that changes
 * the selection builds once, from the selection signal; a click on the entry already chosen builds
 * from the click signal. Every build first puts CR LF in front of the pane's text and appends one
 * before the template's text. A failure shows its description in a message box titled by its
 * number.
 */
#include "templates/codetemplates.h"

#include <QEvent>
#include <QListWidget>

#include "browser/schemabrowser.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "runner/resultview.h"
#include "templates/insertsql.h"
#include "templates/listcopy.h"
#include "templates/lookuptemplates.h"
#include "templates/propertytemplates.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::templates {

namespace {

QString currentText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The table and field lists use their current item, which may differ from their selection.
    return item != nullptr ? item->text() : QString();
}

QString selectedText(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // With nothing selected the name is "", no template matches, and the build adds only the line
    // breaks.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void prependLineBreak(platform::TextPane& pane) {
    pane.setSelStart(0);
    pane.setSelText(kCrLf);
}

}  // namespace

CodeTemplates::CodeTemplates(window::WindowState& state, Ui::frmMain& ui,
                             window::WindowServices& services, const runner::ResultView& view,
                             const browser::SchemaBrowser& browser, QObject* parent)
    : QObject(parent), state_(state), ui_(ui), services_(services), view_(view), browser_(browser) {
    ui_.lstTemplates->viewport()->installEventFilter(this);
}

void CodeTemplates::lstTemplates_Click() {
    cdBuildCodeTemp_Click();
}

void CodeTemplates::lstTemplates_SelectionChanged() {
    // A selection change during a press marks it, so the click signal on release does not build a
    // second time.
    if (pressing_) {
        pressChangedSelection_ = true;
    }
    // Deselecting the entry (Ctrl and click) chooses nothing.
    if (!ui_.lstTemplates->selectedItems().isEmpty()) {
        lstTemplates_Click();
    }
}

void CodeTemplates::lstTemplates_ItemClicked() {
    // A press that moved the selection has built already; a click on the chosen entry builds it
    // again.
    if (!pressChangedSelection_) {
        lstTemplates_Click();
    }
}

bool CodeTemplates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.lstTemplates->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressing_ = true;
            pressChangedSelection_ = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressing_ = false;
        }
    }
    // The event is only observed; it still reaches the viewport.
    return QObject::eventFilter(watched, event);
}

void CodeTemplates::cdBuildCodeTemp_Click() {
    const QString name = selectedText(ui_.lstTemplates);
    // Only INSERTSQL checks its input, and it stops the build before the pane is touched.
    if (const QString missing = missingInput(name); !missing.isEmpty()) {
        services_.prompts().message(missing, {}, platform::MessageIcon::Exclamation);
        return;
    }
    platform::TextPane pane(ui_.txBuiltCode);
    // The order gives CR LF at the pane's start, then CR LF and the template's text at its end.
    prependLineBreak(pane);
    pane.append(kCrLf);
    const BuiltText built = expand(name, pane);
    pane.append(built.text);
    // On failure, whatever text was built is already appended. Focus and caret stay where they
    // were.
    if (!built.ok()) {
        services_.prompts().message(built.failure->description,
                                    QString::number(built.failure->number));
        return;
    }
    ui_.txBuiltCode->setFocus();
    // The caret goes to the end, after the new text.
    pane.setSelStart(pane.length());
}

QString CodeTemplates::missingInput(const QString& name) const {
    if (name == QLatin1String("INSERTSQL") && ui_.txSelTable->text().trimmed().isEmpty() &&
        !view_.selectedRows().isEmpty()) {
        return QStringLiteral(
            "No table is named for the INSERT statements: click the table in the table list, "
            "or type its name in the Table box.");
    }
    return {};
}

BuiltText CodeTemplates::expand(const QString& name, platform::TextPane& pane) {
    const QString table = currentText(ui_.lsTable);
    const QString field = currentText(ui_.lsField);
    if (name == QLatin1String("ValidityMsg")) {
        // The prompt comes before the extra line break. A cancelled prompt gives "".
        const QString answer = askValidityAnswer();
        // This one puts a line break in front of the old text as well.
        prependLineBreak(pane);
        return {ValidityMsgText(answer, field), std::nullopt};
    }
    if (name == QLatin1String("FetchaValue")) {
        return {FetchaValueText(table, field), std::nullopt};
    }
    if (name == QLatin1String("LoadDcbo")) {
        return {LoadDcboText(table, field), std::nullopt};
    }
    if (name == QLatin1String("GenLoadcboProc")) {
        return {GenLoadcboProcText(table, field), std::nullopt};
    }
    if (name == QLatin1String("AssignGrid")) {
        return AssignGridText(gridColumns(), state_.sGridQuery);
    }
    if (name == QLatin1String("Mod_DgCaption")) {
        return ModDgCaptionText(gridColumns(), state_.sGridQuery, ui_.chColPrefix->isChecked());
    }
    if (name == QLatin1String("INSERTSQL")) {
        InsertTarget target;
        target.table = browser_.tableSql(ui_.txSelTable->text());
        target.dbms = browser_.dbms();
        // This runs before the dialect's backslash flag is copied into the target.
        state_.followSqlMode();
        target.backslash = state_.dialect.backslash;
        target.separator = state_.sStmtSep;
        target.names = browser_.identifierStyle();
        int writtenAsNull = 0;
        BuiltText built =
            InsertSqlText(target, gridColumns(), selectedRows(), state_.sGridQuery, &writtenAsNull);
        // The status reports values written as NULL only when there was at least one.
        if (writtenAsNull > 0) {
            services_.ShowStatus(writtenAsNullStatus(writtenAsNull));
        }
        return built;
    }
    const bool properties = name == QLatin1String("Filedprops");
    // Both templates take their names from lsSelFlds. Filedprops adds TxPrefix, and EnumList adds
    // the Table box text.
    if (properties || name == QLatin1String("EnumList")) {
        QStringList names;
        CopyListToArray(ui_.lsSelFlds, names, services_.prompts());
        return properties ? FiledpropsText(names, ui_.TxPrefix->text())
                          : EnumListText(names, ui_.txSelTable->text());
    }
    // Any name not handled above builds no text and no failure.
    return {};
}

QString CodeTemplates::askValidityAnswer() {
    return services_.prompts()
        .input(QStringLiteral("Enter the Control Name*Field Description"), {}, {})
        .value_or(QString());
}

GridColumns CodeTemplates::gridColumns() const {
    const db::Columns& columns = view_.model().columns();
    // The grid's own horizontal DPI converts widths: 100 px at 96 dpi gives 1500 twips.
    const int dotsPerInch = ui_.dg_Main->logicalDpiX();
    GridColumns grid;
    grid.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        grid << GridColumn{columns.at(i).name,
                           twipsFromPixels(ui_.dg_Main->columnWidth(i), dotsPerInch),
                           columns.at(i).adoType};
    }
    return grid;
}

QList<QVariantList> CodeTemplates::selectedRows() const {
    const runner::RowSetModel& model = view_.model();
    QList<QVariantList> rows;
    // Rows come in view_.selectedRows() order, each with every column's exactValue.
    for (const int gridRow : view_.selectedRows()) {
        QVariantList values;
        values.reserve(model.columnCount());
        for (int column = 0; column < model.columnCount(); ++column) {
            values << model.exactValue(gridRow, column);
        }
        rows << values;
    }
    return rows;
}

}  // namespace tabrix::templates
