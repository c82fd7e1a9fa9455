#include "runner/statementrunner.h"

#include <QScopeGuard>

#include "browser/paneops.h"
#include "browser/schemabrowser.h"
#include "browser/statementbuilders.h"
#include "db/connection.h"
#include "db/result.h"
#include "platform/prompts.h"
#include "platform/textpane.h"
#include "runner/historydialog.h"
#include "runner/panerun.h"
#include "runner/resultview.h"
#include "runner/schemasql.h"
#include "ui_frmmain.h"
#include "window/windowservices.h"
#include "window/windowstate.h"

namespace tabrix::runner {

namespace {

constexpr int kDbDealerTab = 0;

}  // namespace

StatementRunner::StatementRunner(window::WindowState& state, Ui::frmMain& ui,
                                 window::WindowServices& services, ResultView& view,
                                 browser::SchemaBrowser& browser,
                                 const browser::StatementBuilders& builders, QObject* parent)
    : QObject(parent),
      state_(state),
      ui_(ui),
      services_(services),
      view_(view),
      browser_(browser),
      builders_(builders),
      guard_(state, services) {}

bool StatementRunner::RunAQuery(const QString& Querystring) {
    return run(Querystring, false);
}

bool StatementRunner::RunDefinitionQuery(const QString& Querystring) {
    return run(Querystring, true);
}

bool StatementRunner::run(const QString& Querystring, bool definitionLines) {
    if (!services_.openDBConnection()) {
        return false;
    }
    const db::Result result = execute(Querystring);
    if (Querystring.contains(QLatin1String("sql_mode"), Qt::CaseInsensitive)) {
        // Failed or not, it may have set how the session reads a backslash.
        state_.followSqlMode();
    }
    lastRunStopped_ = db::isStopped(result.error);
    if (!result.ok()) {
        if (!window::toldAsStop(services_, result.error)) {
            services_.prompts().message(result.error.message,
                                        QString::number(result.error.number()),
                                        platform::MessageIcon::Exclamation);
        }
        return false;
    }
    if (!result.hasRows()) {
        state_.rsGrid.reset();
        state_.sGridQuery.clear();
        focusOutputPane();
        return true;
    }
    state_.rsGrid = definitionLines ? definitionLineRows(*result.rows) : result.rows;
    gridShowsLines_ = definitionLines;
    view_.showRows(state_.rsGrid, Querystring);
    state_.sGridQuery = Querystring;
    if (!result.notice.isEmpty()) {
        // The rows read are shown; the status bar says that there were more.
        lastNotice_ = result.notice;
        services_.ShowStatus(result.notice);
    }
    return true;
}

db::Result StatementRunner::execute(const QString& sql) {
    // The statement keeps its connection until it is done, whatever runs meanwhile.
    std::unique_ptr<db::Connection> connection = std::move(state_.cnMain);
    db::Result result = services_.runStatement(*connection, sql);
    if (!state_.cnMain) {
        state_.cnMain = std::move(connection);
    }
    return result;
}

void StatementRunner::cdExecQry_Click() {
    platform::TextPane pane(ui_.txOut);
    const QString selected = pane.selText();
    const QString runText = selected.isEmpty() ? pane.text() : selected;
    qsizetype caret = 0;
    if (runPieces(pane, splitRunText(runText), caret) && pane.selLength() > 0) {
        pane.setSelStart(caret);
    }
}

void StatementRunner::runStatementAtCaret() {
    platform::TextPane pane(ui_.txOut);
    const QList<RunPiece> pieces = splitRunText(pane.text());
    const qsizetype index = pieceAtCaret(pieces, pane.caretPosition());
    qsizetype caret = 0;
    runPieces(pane, index < 0 ? QList<RunPiece>() : pieces.mid(index, 1), caret);
}

bool StatementRunner::runPieces(platform::TextPane& pane, const QList<RunPiece>& pieces,
                                qsizetype& caret) {
    QStringList statements;
    for (const RunPiece& piece : pieces) {
        if (!piece.blank) {
            statements << piece.statement;
        }
    }
    if (!guard_.allows(statements)) {
        return false;
    }
    int succeeded = 0;
    services_.ShowStatus(QStringLiteral(" "));
    lastNotice_.clear();
    // The table list shows what a CREATE, DROP or ALTER of the pane left, failed run or not.
    bool schemaChanged = false;
    const auto refreshTableList = qScopeGuard([&] {
        if (schemaChanged) {
            browser_.BuildTableList();
        }
    });
    // The history is written once a run, whatever its end.
    const auto saveHistory = qScopeGuard([this] { history_.save(); });
    for (const RunPiece& piece : pieces) {
        caret = piece.caret;
        if (piece.blank) {
            continue;
        }
        schemaChanged = schemaChanged || changesSchema(piece.statement);
        const bool ran = RunAQuery(piece.statement);
        history_.add(piece.statement, state_.databaseName, ran);
        if (!ran) {
            services_.ShowStatus(lastRunStopped_
                                     ? services_.stoppedStatus() + QStringLiteral(": ") +
                                           failureStatus(succeeded, piece.statement)
                                     : failureStatus(succeeded, piece.statement));
            // Counted within the run text, applied to the whole pane.
            pane.setSelStart(piece.caret);
            focusOutputPane();
            return false;
        }
        services_.ChangeFormColor();
        ++succeeded;
    }
    services_.ShowStatus(lastNotice_.isEmpty()
                             ? successStatus(succeeded)
                             : successStatus(succeeded) + QStringLiteral("; ") + lastNotice_);
    return true;
}

void StatementRunner::cdHistory_Click() {
    HistoryDialog dialog(history_.entries(), history_.isKept());
    connect(&dialog, &HistoryDialog::keptChanged, this,
            [this](bool kept) { history_.setKept(kept); });
    connect(&dialog, &HistoryDialog::clearRequested, this, [this, &dialog] {
        const platform::MessageAnswer answer = services_.prompts().message(
            QStringLiteral("Forget every statement of the history?"), {},
            platform::MessageIcon::Question, platform::MessageButtons::YesNo);
        if (answer == platform::MessageAnswer::Yes) {
            history_.clear();
            dialog.setEntries({});
        }
    });
    if (services_.prompts().showDialog(dialog) != QDialog::Accepted) {
        return;
    }
    const QString statement = dialog.chosenStatement();
    if (statement.isEmpty()) {
        return;
    }
    platform::TextPane pane(ui_.txOut);
    browser::insertInTextbox(pane, statement);
    focusOutputPane();
}

void StatementRunner::focusOutputPane() {
    // The pane takes the keys only where it can be seen.
    ui_.SSTab1->setCurrentIndex(kDbDealerTab);
    ui_.txOut->setFocus();
}

QString StatementRunner::dataViewStatement() const {
    const QString table = browser_.currentTableSql();
    if (state_.sLastList == QLatin1String("T")) {
        return QStringLiteral(" Select * from ") + table;
    }
    if (state_.sLastList == QLatin1String("F")) {
        if (!builders_.columnsChosen()) {
            return {};
        }
        return QStringLiteral("Select ") + builders_.BuildColumnList(QStringLiteral(", ")) +
               QStringLiteral(" from ") + table;
    }
    return {};
}

void StatementRunner::cdDataview_Click() {
    const QString statement = dataViewStatement();
    if (!statement.isEmpty()) {
        RunAQuery(statement);
    }
}

void StatementRunner::cdRefreshData_Click() {
    if (!state_.rsGrid || state_.sGridQuery.isEmpty()) {
        services_.ShowStatus(noRowSetStatus());
        return;
    }
    // A copy: running it replaces the grid's statement.
    const QString statement = state_.sGridQuery;
    run(statement, gridShowsLines_);
}

}  // namespace tabrix::runner
