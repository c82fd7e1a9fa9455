/*
 * Checks the code-generating templates against the exact texts they must produce, with one
 * data-driven slot pair per template: each _data slot lays out inputs and the expected text, and
 * the paired slot feeds one row to the template and compares. The grid templates take GridColumns
 * built by columnsOf from parallel lists of names and widths, while the property templates take
 * bare name lists. Each template returns a BuiltText. It either carries text and reports ok(), or
 * carries a failure with a number and a description and has an empty text; the fail slots check
 * that second form. Expected texts are spelled out with their CR LF pairs, tabs and blanks, so a
 * change of a single blank in a template breaks a comparison.
 */
#include <QTest>

#include "support/testregistry.h"
#include "templates/gridtemplates.h"
#include "templates/lookuptemplates.h"
#include "templates/propertytemplates.h"

using namespace tabrix;
using templates::BuiltText;
using templates::GridColumn;
using templates::GridColumns;

namespace {

// Shared grid statement; the assignGrid rows expect it copied unchanged into the strsql line.
const QString kCustQuery = QStringLiteral("select ID, Name, City from Cust");

// Pairs names with widths by index, so widths must hold at least as many entries as names. Each
// width is narrowed to float, and the third member is left 0.
GridColumns columnsOf(const QStringList& names, const QList<double>& widths) {
    GridColumns columns;
    for (qsizetype i = 0; i < names.size(); ++i) {
        columns << GridColumn{names.at(i), static_cast<float>(widths.at(i)), 0};
    }
    return columns;
}

// The Get and Let blocks of one property, each ending in a line holding a TAB.
QString propertyBlocks(const QString& name) {
    // Every %1 takes the same name, so one call yields both blocks. Callers pass the name already
    // stripped and prefixed, e.g. pID for cus_ID with prefix p.
    return QStringLiteral(
               "\r\nPublic Property Get sf_%1() As String \r\n\tsf_%1 = m_sf_%1 \r\nEnd Property"
               "\r\n\t\r\nPublic Property Let sf_%1(ByVal vnewValue As String) \r\n"
               "\tm_sf_%1 = vnewValue\r\nEnd Property\r\n\t")
        .arg(name);
}

}  // namespace

// The texts of the validation, lookup, grid, property and enumeration templates.
class TestTemplateTexts : public QObject {
    Q_OBJECT

private slots:
    // The answer is split at its first star into control and description. Quantity, the second
    // argument of ValidityMsgText, is used only when the answer has no star. A control starting
    // with Dc gets Select; any other control, lowercase dc included, gets Enter.
    void validityMsg_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("control and description")
            << "txName*Customer Name"
            << "\r\nIf Trim(txName) =\"\"  Then \r\n\tValidityMsg \"Enter the Customer Name\" "
               "\r\n\ttxName.SetFocus\r\n\tExit Sub\r\nEnd If";
        QTest::newRow("Dc control selects")
            << "DcCity*City"
            << "\r\nIf Trim(DcCity) =\"\"  Then \r\n\tValidityMsg \"Select the City\" "
               "\r\n\tDcCity.SetFocus\r\n\tExit Sub\r\nEnd If";
        QTest::newRow("dc control enters")
            << "dcCity*City"
            << "\r\nIf Trim(dcCity) =\"\"  Then \r\n\tValidityMsg \"Enter the City\" "
               "\r\n\tdcCity.SetFocus\r\n\tExit Sub\r\nEnd If";
        QTest::newRow("no star: the field describes")
            << "txQty"
            << "\r\nIf Trim(txQty) =\"\"  Then \r\n\tValidityMsg \"Enter the Quantity\" "
               "\r\n\ttxQty.SetFocus\r\n\tExit Sub\r\nEnd If";
        // Only the first star splits: a*b*c gives control a and description b*c.
        QTest::newRow("second star stays in the description")
            << "a*b*c"
            << "\r\nIf Trim(a) =\"\"  Then \r\n\tValidityMsg \"Enter the b*c\" "
               "\r\n\ta.SetFocus\r\n\tExit Sub\r\nEnd If";
        // A star with nothing after it gives an empty description, not a fallback to Quantity.
        QTest::newRow("empty description")
            << "txName*"
            << "\r\nIf Trim(txName) =\"\"  Then \r\n\tValidityMsg \"Enter the \" "
               "\r\n\ttxName.SetFocus\r\n\tExit Sub\r\nEnd If";
        // An empty answer has no star, so the control is empty and the description falls back to
        // Quantity.
        QTest::newRow("cancelled")
            << ""
            << "\r\nIf Trim() =\"\"  Then \r\n\tValidityMsg \"Enter the Quantity\" "
               "\r\n\t.SetFocus\r\n\tExit Sub\r\nEnd If";
        // All three spots show <control_name>, the description, even where the control belongs.
        // This fixes that the tags are replaced one after the other, so a tag brought in by the
        // first replacement is rewritten by the next.
        QTest::newRow("placeholders in the answer are replaced in turn")
            << "<FLD_DESC>*<control_name>"
            << "\r\nIf Trim(<control_name>) =\"\"  Then \r\n\tValidityMsg \"Enter the "
               "<control_name>\" \r\n\t<control_name>.SetFocus\r\n\tExit Sub\r\nEnd If";
    }
    // Quantity is fixed as the field description so that the rows without a star show where their
    // text comes from.
    void validityMsg() {
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QCOMPARE(templates::ValidityMsgText(answer, QStringLiteral("Quantity")), text);
    }

    void lookupCalls() {
        // An empty second argument still writes an empty quoted argument rather than dropping it.
        QCOMPARE(templates::FetchaValueText(QStringLiteral("Orders"), QString()),
                 QStringLiteral("\r\nFetchaValue(gsConnstring,\"Orders\",\"\")"));
        QCOMPARE(templates::LoadDcboText(QStringLiteral("City"), QStringLiteral("CityName")),
                 QStringLiteral("\r\nLoadDCbo (dc,gsConnstring,\"City\",\"CityName\")"));
        QCOMPARE(templates::GenLoadcboProcText(QStringLiteral("City"), QStringLiteral("CityName")),
                 QStringLiteral("\r\nPublic Sub LoadCity (DcCity As DataCombo)\r\n"
                                "\tLoadDCbo dcCity,gsConnstring,\"City\",\"CityName\"\r\nEnd Sub"));
    }

    // Widths in twips become a 16-bit grid width by rounding half to even, then are rejected above
    // 32767. 600.5 goes to 600 and 601.5 to 602. 32767.5 goes to 32768, one past the qint16
    // maximum, so it does not fit.
    void gridWidth_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("width");  // -1: does not fit
        QTest::newRow("600.4") << 600.4 << 600;
        QTest::newRow("1439.6") << 1439.6 << 1440;
        QTest::newRow("a half goes down to even") << 600.5 << 600;
        QTest::newRow("a half goes up to even") << 601.5 << 602;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("largest") << 32767.4 << 32767;
        QTest::newRow("32767.5") << 32767.5 << -1;
        QTest::newRow("far too wide") << 1e6 << -1;
    }
    void gridWidth() {
        QFETCH(double, twips);
        QFETCH(int, width);
        const std::optional<qint16> converted = templates::gridWidth(static_cast<float>(twips));
        // An empty optional must line up with width -1, and the value is compared only when
        // present.
        QCOMPARE(converted.has_value(), width >= 0);
        if (converted) {
            QCOMPARE(*converted, width);
        }
        // An inch is 1440 twips: 40 pixels at 96 per inch is 40*1440/96 = 600, at 120 per inch
        // 480. These checks do not depend on the row.
        QCOMPARE(templates::twipsFromPixels(40, 96), 600.0f);
        QCOMPARE(templates::twipsFromPixels(40, 120), 480.0f);
    }

    // Captions are written name~width with each width rounded, e.g. 600.4 to 600 and 1439.6 to
    // 1440. The first column's name is used twice in the InitForm call.
    void assignGrid_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        const QStringList cust = {"ID", "Name", "City"};
        const QList<double> widths = {600.4, 2000, 1439.6};
        QTest::newRow("three columns")
            << cust << widths << kCustQuery
            << "\r\n AXN.AssignCaptions \"ID~600\",\"Name~2000\",\"City~1440\"\r\n"
               "strsql  = \"select ID, Name, City from Cust\"\r\n"
               "AXN.InitForm gsConnstring, strSql,\"ID\",\"ID\",csModname";
        QTest::newRow("one column")
            << QStringList{"cus_ID"} << QList<double>{15} << "select cus_ID from Cust"
            << "\r\n AXN.AssignCaptions \"cus_ID~15\"\r\nstrsql  = \"select cus_ID from Cust\""
               "\r\nAXN.InitForm gsConnstring, strSql,\"cus_ID\",\"cus_ID\",csModname";
        // With an empty statement the text ends right after AssignCaptions and its blank, with no
        // captions and no later lines.
        QTest::newRow("before any statement") << cust << widths << ""
                                              << "\r\n AXN.AssignCaptions ";
        // The statement is put between quotes as given, its inner quotes and CR LF unchanged.
        QTest::newRow("statement with quotes and line breaks")
            << cust << widths << "select ID, Name, City\r\nfrom Cust where Name = \"O'Brien\""
            << "\r\n AXN.AssignCaptions \"ID~600\",\"Name~2000\",\"City~1440\"\r\n"
               "strsql  = \"select ID, Name, City\r\nfrom Cust where Name = \"O'Brien\"\"\r\n"
               "AXN.InitForm gsConnstring, strSql,\"ID\",\"ID\",csModname";
    }
    void assignGrid() {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, widths);
        QFETCH(QString, query);
        QFETCH(QString, text);
        const BuiltText built = templates::AssignGridText(columnsOf(names, widths), query);
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // When withoutPrefix is set, each name loses everything up to and including its first
    // underscore: a_b_c gives b_c, and City, having no underscore, is kept whole.
    void modDgCaption_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withoutPrefix");
        QTest::addColumn<QString>("text");
        const QStringList prefixed = {"cus_ID", "cus_Name", "a_b_c", "City"};
        QTest::newRow("three columns") << QStringList{"ID", "Name", "City"} << kCustQuery << false
                                       << "\r\n\r\nID~600,Name~2000,City~1440";
        QTest::newRow("prefixes stripped")
            << prefixed << kCustQuery << true << "\r\n\r\nID~600,Name~2000,b_c~1440,City~15";
        QTest::newRow("prefixes kept") << prefixed << kCustQuery << false
                                       << "\r\n\r\ncus_ID~600,cus_Name~2000,a_b_c~1440,City~15";
        QTest::newRow("one column") << QStringList{"ID"} << kCustQuery << false << "\r\n\r\nID~600";
        // An empty statement leaves only the two leading line breaks, whatever the prefix setting.
        QTest::newRow("before any statement")
            << QStringList{"ID", "Name", "City"} << "" << true << "\r\n\r\n";
    }
    void modDgCaption() {
        QFETCH(QStringList, names);
        QFETCH(QString, query);
        QFETCH(bool, withoutPrefix);
        QFETCH(QString, text);
        // Widths come from one four-entry list cut to the row's column count, so the fourth width,
        // 15, appears only in the four-column rows.
        const BuiltText built = templates::ModDgCaptionText(
            columnsOf(names, QList<double>{600.4, 2000, 1439.6, 15}.first(names.size())), query,
            withoutPrefix);
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // A width that a 16-bit number cannot hold, or a grid without columns, stops the template
    // before it writes anything.
    void gridTemplatesFail() {
        // 32767.5 rounds to 32768, beyond a 16-bit width, so the Notes column fails.
        const GridColumns wide = columnsOf({"ID", "Notes"}, {600, 32767.5});
        const GridColumns none;
        // Both grid templates must report kOverflow, name the failing column in quotes and leave
        // the text empty, including the part before that column.
        for (const BuiltText& built : {templates::AssignGridText(wide, kCustQuery),
                                       templates::ModDgCaptionText(wide, kCustQuery, false)}) {
            QVERIFY(!built.ok());
            QCOMPARE(built.failure->number, templates::kOverflow);
            QVERIFY2(built.failure->description.contains(QStringLiteral("\"Notes\"")),
                     qPrintable(built.failure->description));
            QVERIFY(built.text.isEmpty());
        }
        // An empty grid fails with kSubscriptOutOfRange, whichever prefix setting is given.
        for (const BuiltText& built : {templates::AssignGridText(none, kCustQuery),
                                       templates::ModDgCaptionText(none, kCustQuery, true)}) {
            QVERIFY(!built.ok());
            QCOMPARE(built.failure->number, templates::kSubscriptOutOfRange);
            QVERIFY(built.text.isEmpty());
        }
    }

    // Each name loses its part up to the first underscore and then gets the prefix, so cus_ID with
    // p becomes pID. All dim lines come first, then the property blocks in list order.
    void filedprops_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        const QStringList cust = {"cus_ID", "cus_Name", "Phone"};
        QTest::newRow("no prefix")
            << cust << ""
            << "\r\ndim m_sf_ID as String\r\ndim m_sf_Name as String\r\ndim m_sf_Phone as String"
               "\r\n" +
                   propertyBlocks("ID") + propertyBlocks("Name") + propertyBlocks("Phone");
        QTest::newRow("prefix p") << cust << "p"
                                  << "\r\ndim m_sf_pID as String\r\ndim m_sf_pName as String\r\n"
                                     "dim m_sf_pPhone as String\r\n" +
                                         propertyBlocks("pID") + propertyBlocks("pName") +
                                         propertyBlocks("pPhone");
        // Only the part before the first underscore goes: a_b_c with p becomes pb_c.
        QTest::newRow("only the first prefix goes")
            << QStringList{"a_b_c"} << "p"
            << "\r\ndim m_sf_pb_c as String\r\n" + propertyBlocks("pb_c");
        // _x has an empty part before its underscore, which goes, leaving x.
        QTest::newRow("a leading underscore goes")
            << QStringList{"_x"} << ""
            << "\r\ndim m_sf_x as String\r\n" + propertyBlocks("x");
    }
    void filedprops() {
        QFETCH(QStringList, names);
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        const BuiltText built = templates::FiledpropsText(names, prefix);
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // Each enumerator is FC plus the name stripped of its first prefix, one per tabbed line in
    // list order. The closing line keeps a trailing blank.
    void enumList_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::newRow("three columns") << QStringList{"cus_ID", "cus_Name", "Phone"}
                                       << "\r\nEnum Customer\r\n\tFCID\r\n\tFCName\r\n\tFCPhone"
                                          "\r\nEnd Enum ";
        QTest::newRow("only the first prefix goes")
            << QStringList{"a_b_c", "_x"} << "\r\nEnum Customer\r\n\tFCb_c\r\n\tFCx\r\nEnd Enum ";
    }
    void enumList() {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        const BuiltText built = templates::EnumListText(names, QStringLiteral("Customer"));
        QVERIFY(built.ok());
        QCOMPARE(built.text, text);
    }

    // An empty name list gives kSubscriptOutOfRange and an empty text from both property
    // templates.
    void propertyTemplatesFailOnAnEmptyList() {
        for (const BuiltText& built : {templates::FiledpropsText({}, QStringLiteral("p")),
                                       templates::EnumListText({}, QStringLiteral("Customer"))}) {
            QVERIFY(!built.ok());
            QCOMPARE(built.failure->number, templates::kSubscriptOutOfRange);
            QVERIFY(built.text.isEmpty());
        }
    }
};

TABRIX_TEST_CLASS(TestTemplateTexts)
#include "tst_templatetexts.moc"
