/*
 * Lays out the two-page settings printout as bands of tables, each cell filled from the report
 * variables by name. SettingsReport joins a title band, the first page's bands (loops, loop
 * measurements, outputs, notes), a second title band that starts a new page, the second page's
 * bands (users, telephone numbers, parameters, notes, signatures) and a footer. Page1 and Page2
 * only read the variables they are given, and a name with no value prints as an empty cell.
 * BuildSettingsReport computes the variables first and returns no report when a loop's extended
 * settings cannot be loaded.
 */
#include "reports/settings_report.h"

#include "reports/bands.h"

namespace nodra::reports {

namespace {

constexpr double kRow = 20;          // one line of 9 pt
constexpr double kHeaderRow = 20;    // one line of 8 pt bold
constexpr double kTallHeader = 32;   // two lines of 8 pt bold
constexpr double kTwoLineRow = 32;   // a value that may need two lines
constexpr double kSignatureRow = 30; // room to write a name by hand
constexpr double kSectionGap = 10;

const QString kTitle = QStringLiteral("Установки прибора");

// A caption cell in the plain text style, used for row names that are not column headers; columns
// and rows give its span.
TableCell Name(const QString& text, int columns = 1, int rows = 1)
{
    return {text, TextStyle(), columns, rows};
}

// An empty cell with no border sides, which pads a row out to the table's width without drawing a
// box.
TableCell Blank(int columns = 1)
{
    CellStyle style;
    style.sides = kNoSides;
    return {QString(), style, columns, 1};
}

// Loop caption, e.g. Loop(3) gives "ШС 3". It is used both for header cells and for the first cell
// of each loop row.
QString Loop(int n)
{
    return QStringLiteral("ШС %1").arg(n);
}

// Builds the first page's bands. It keeps a reference to the variables, so it must not outlive
// them.
class Page1 {
public:
    explicit Page1(const ReportVariables& v) : v_(v) {}

    QList<Band> bands() const { return {loops(), measurements(), outputs(), NotesBand()}; }

private:
    // Both lookups go through ReportVariables::text, which matches names without regard to case
    // and gives an empty text for an unknown name. The second appends the number, e.g. var("sost",
    // 2) reads "sost2".
    QString var(const QString& name) const { return v_.text(name); }
    QString var(const QString& stem, int n) const { return v_.text(stem + QString::number(n)); }

    Band loops() const
    {
        // The six widths total 718 units, as do the explicit widths of every other table on both
        // pages. One header row, then one row per loop.
        Table table({80, 108, 120, 150, 150, 110});
        table.row(kHeaderRow, {Head(u"Шлейф"_qs), Head(u"Состояние"_qs), Head(u"Тип шлейфа"_qs),
                               Head(u"Вход в помещение"_qs), Head(u"Выход из помещения"_qs),
                               Head(u"\"Тихая\" тревога"_qs)});
        for (int n = 1; n <= config::kLoopCount; ++n)
            table.row(kRow, {Value(Loop(n)), Value(var(u"sost"_qs, n)), Value(var(u"type"_qs, n)),
                             Value(var(u"enter"_qs, n)), Value(var(u"exit"_qs, n)), Value(var(u"halarm"_qs, n))});
        return SectionBand(u"Шлейфы сигнализации"_qs, {table});
    }

    Band measurements() const
    {
        // Nine columns. The first header row spans them as 1 + 1 + 3 + 4, and "Шлейф" and "Тип
        // шлейфа" each span two rows.
        Table table({56, 170, 56, 56, 56, 81, 81, 81, 81});
        table.row(kHeaderRow, {Head(u"Шлейф"_qs, 1, 2), Head(u"Тип шлейфа"_qs, 1, 2), Head(u"Счетчики"_qs, 3),
                               Head(u"Уровни состояний"_qs, 4)});
        // The seven cells of the second header row fill only the three counter columns and the
        // four level columns, because the first two columns are still taken by the two-row headers
        // above.
        table.row(kTallHeader, {Head(u"Обрыв"_qs), Head(u"КЗ"_qs), Head(u"Пож.Р и/или Пож.2"_qs), Head(u"КЗ"_qs),
                                Head(u"Максимальная норма"_qs), Head(u"Пож.Р"_qs), Head(u"Пож.2"_qs)});
        for (int n = 1; n <= config::kLoopCount; ++n)
            table.row(kRow, {Value(Loop(n)), Value(var(u"extype"_qs, n)), Value(var(u"count_obr"_qs, n)),
                             Value(var(u"cKZ"_qs, n)), Value(var(u"cPoj"_qs, n)), Value(var(u"KZ"_qs, n)),
                             Value(var(u"wKZ"_qs, n)), Value(var(u"poj1_"_qs, n)), Value(var(u"poj2_"_qs, n))});
        // The current norms sit in a separate one-row table. Its first cell is as wide as the
        // first two columns above (56 + 170), and the four norm cells share the remaining 492.
        Table norms({226, 123, 123, 123, 123});
        norms.row(kRow, {Head(u"Текущая норма (ШС 1 - ШС 4)"_qs), Value(var(u"normnorm"_qs, 1)),
                         Value(var(u"normnorm"_qs, 2)), Value(var(u"normnorm"_qs, 3)), Value(var(u"normnorm"_qs, 4))});
        return SectionBand(u"Дополнительные установки шлейфов"_qs, {table, norms});
    }

    Band outputs() const
    {
        // Name, state, then for each loop state the logic and the four loops.
        QList<double> columns = {128, 62};
        // Seventeen columns: name and state, then three groups of 40 for the logic and 4 × 34 for
        // the loops, so 128 + 62 + 3 × 176 = 718. These widths and the span of 4 below give room
        // for four loop columns per group.
        for (int g = 0; g < 3; ++g)
            columns << 40 << 34 << 34 << 34 << 34;
        Table relays(columns);
        // Three header rows. Name and state span all three, and each state group spans five
        // columns.
        relays.row(kHeaderRow, {Head(u"Выход"_qs, 1, 3), Head(u"Состояние"_qs, 1, 3), Head(u"Состояние \"Пожар\""_qs, 5),
                                Head(u"Состояние \"Тревога\""_qs, 5), Head(u"Состояние \"Неисправность\""_qs, 5)});
        QList<TableCell> groups, loops;
        // Second header row: each group gets a "Логика" cell spanning two rows and a "Шлейфы" cell
        // over its four loop columns. The third row then needs only the loop captions, four per
        // group.
        for (int g = 0; g < 3; ++g) {
            groups << Head(u"Логика"_qs, 1, 2) << Head(u"Шлейфы"_qs, 4);
            for (int n = 1; n <= config::kLoopCount; ++n)
                loops << Head(Loop(n));
        }
        relays.row(kHeaderRow, groups);
        relays.row(kHeaderRow, loops);
        // Relay 1 reads the logic variables ending in 1 and relay 2 those ending in 2. The loop
        // stems match the names Outputs sets: "psh" comes from the fire relay's first rule, "npsh"
        // from the fault relay's.
        relays.row(kRow, relayRow(u"Реле \"Пожар\""_qs, u"sostPoj"_qs, 1, {u"psh"_qs, u"tsh"_qs, u"nsh"_qs}));
        relays.row(kRow, relayRow(u"Реле \"Неисправность\""_qs, u"sostNeispr"_qs, 2, {u"npsh"_qs, u"ntsh"_qs, u"nnsh"_qs}));
        // The siren and communicator rows are separate tables. Their first two columns (128 and
        // 62) line up with the relay table's name and state columns.
        Table siren({128, 62, 352, 176});
        siren.row(kRow, {Name(u"Выход \"СЗО\""_qs), Value(var(u"sostSZO"_qs)),
                         Value(u"Ограничение активного состояния: " + var(u"ogran_sost"_qs)),
                         Value(u"Время ограничения: " + var(u"vr_sost"_qs))});
        Table communicator({128, 62, 528});
        // Blank pads the row with an unbordered cell over the remaining 528 units.
        communicator.row(kRow, {Name(u"Коммуникатор"_qs), Value(var(u"sostKom"_qs)), Blank()});
        return SectionBand(u"Выходы"_qs, {relays, siren, communicator});
    }

    // A relay's row: its switch, then "И"/"ИЛИ" and four loops for each loop state.
    QList<TableCell> relayRow(const QString& name, const QString& state, int relay, const QStringList& loopStems) const
    {
        // Builds 17 cells. For s = 0 it adds the logic variable of "Пожар" and then loopStems[0]
        // for each loop, e.g. for relay 1 "upoj1" followed by "psh1" to "psh4". s = 1 and 2 do the
        // same for "Тревога" and "Неисправность", so loopStems must hold at least three stems.
        const QStringList logic = {u"upoj"_qs, u"utrev"_qs, u"uneisp"_qs};
        QList<TableCell> cells = {Name(name), Value(var(state))};
        for (int s = 0; s < 3; ++s) {
            cells << Value(var(logic[s], relay));
            for (int n = 1; n <= config::kLoopCount; ++n)
                cells << Value(var(loopStems[s], n));
        }
        return cells;
    }

    const ReportVariables& v_;
};

// Builds the second page's bands. Like Page1 it holds a reference to the variables, and autoReset_
// decides what the test table prints in its auto-reset cell.
class Page2 {
public:
    Page2(const ReportVariables& v, bool autoReset) : v_(v), autoReset_(autoReset) {}

    QList<Band> bands() const { return {users(), numbers(), parameters(), NotesBand(), signatures()}; }

private:
    QString var(const QString& name) const { return v_.text(name); }
    QString var(const QString& stem, int n) const { return v_.text(stem + QString::number(n)); }

    Band users() const
    {
        // Name and password span two header rows, and the access group spans the four loop
        // columns.
        Table table({140, 140, 109.5, 109.5, 109.5, 109.5});
        table.row(kHeaderRow, {Head(u"Пользователь"_qs, 1, 2), Head(u"Пароль"_qs, 1, 2),
                               Head(u"Доступ к включению/выключению шлейфов"_qs, 4)});
        table.row(kHeaderRow, {Head(Loop(1)), Head(Loop(2)), Head(Loop(3)), Head(Loop(4))});
        // One row per user with loop access: name, "pass<u>", then "u<u>sh1" onwards, e.g. user 2
        // reads "u2sh3" for loop 3.
        for (int u = 1; u <= config::kUsersWithAccess; ++u) {
            QList<TableCell> row = {Name(user(u)), Value(var(u"pass"_qs, u))};
            for (int n = 1; n <= config::kLoopCount; ++n)
                row << Value(var(QStringLiteral("u%1sh").arg(u), n));
            table.row(kRow, row);
        }
        // Users 5 and 6 are written by number. User 5's text cell spans four columns and two rows,
        // so it also covers user 6's loop columns, and user 6's row carries only two cells.
        table.row(kRow, {Name(user(5)), Value(var(u"pass5"_qs)),
                         Value(u"Третий уровень доступа: неограниченный доступ к включению/выключению"_qs, 4, 2)});
        table.row(kRow, {Name(user(6)), Value(var(u"pass6"_qs))});
        return SectionBand(u"Пользователи"_qs, {table});
    }

    static QString user(int u) { return QStringLiteral("Пользователь %1").arg(u); }

    Band numbers() const
    {
        // names[i - 1] gives the row caption for telephone index 1 or 2.
        const QString names[2] = {u"Первый"_qs, u"Второй"_qs};
        Table dialling({58, 160, 60, 70, 66, 76, 228});
        dialling.row(kTallHeader, {Head(u"Номер"_qs), Head(u"Номер телефона"_qs), Head(u"Номер объекта"_qs),
                                   Head(u"Проверка \"Свободно\""_qs), Head(u"Проверка \"Занято\""_qs),
                                   Head(u"Ожидание готовности"_qs), Head(u"Протокол передачи данных"_qs)});
        for (int i = 1; i <= 2; ++i)
            dialling.row(kTwoLineRow, {Name(names[i - 1]), Value(var(u"nomer"_qs, i)), Value(var(u"nobj"_qs, i)),
                                       Value(var(u"svob"_qs, i)), Value(var(u"zan"_qs, i)),
                                       Value(var(u"waitsign"_qs, i)), Value(var(u"protocol"_qs, i))});
        Table tests({58, 104, 96, 106, 118, 118, 118});
        tests.row(kTallHeader, {Head(u"Номер"_qs), Head(u"Код тестового сообщения"_qs), Head(u"Время начала теста"_qs),
                                Head(u"Период передачи теста"_qs), Head(u"Пауза между номерами"_qs),
                                Head(u"Попыток дозвона"_qs), Head(u"Автосброс в норму"_qs)});
        // With the auto-reset off the cell prints "Нет" instead of the hours held in "sbrosvnorm".
        const QString reset = autoReset_ ? var(u"sbrosvnorm"_qs) : u"Нет"_qs;
        // Pause, attempts and auto-reset are one cell each spanning both rows. The second
        // telephone row therefore has only its own four cells.
        tests.row(kRow, {Name(names[0]), Value(var(u"txtcode1"_qs)), Value(var(u"begtest1"_qs)),
                         Value(var(u"txtperiod1"_qs)), Value(var(u"pause"_qs), 1, 2), Value(var(u"poputki"_qs), 1, 2),
                         Value(reset, 1, 2)});
        tests.row(kRow, {Name(names[1]), Value(var(u"txtcode2"_qs)), Value(var(u"begtest2"_qs)),
                         Value(var(u"txtperiod2"_qs))});
        return SectionBand(u"Номера телефонов ПЦП"_qs, {dialling, tests});
    }

    Band parameters() const
    {
        // A single caption cell as wide as the page, above three tables: texts, network settings
        // and device data.
        Table caption({kPageWidth});
        caption.row(kHeaderRow, {Head(u"Текстовые идентификаторы, подключение, время и код прибора"_qs)});
        Table texts({238, 120, 120, 120, 120});
        texts.row(kHeaderRow, {Head(u"Объект"_qs), Head(Loop(1)), Head(Loop(2)), Head(Loop(3)), Head(Loop(4))});
        texts.row(kTwoLineRow, {Value(var(u"id_obj"_qs)), Value(var(u"id_sh"_qs, 1)), Value(var(u"id_sh"_qs, 2)),
                         Value(var(u"id_sh"_qs, 3)), Value(var(u"id_sh"_qs, 4))});
        // The network and device tables divide the page width evenly, five and three ways, instead
        // of using fixed widths.
        const double fifth = kPageWidth / 5;
        Table network({fifth, fifth, fifth, fifth, fifth});
        network.row(kTallHeader, {Head(u"Сетевое подключение"_qs), Head(u"Выносной коммуникатор"_qs),
                                  Head(u"Проверка опроса ведущим"_qs), Head(u"Максимальный период опроса, с"_qs),
                                  Head(u"Скорость обмена, бод"_qs)});
        network.row(kRow, {Value(var(u"net"_qs)), Value(var(u"vunosn"_qs)), Value(var(u"prover_opros"_qs)),
                           Value(var(u"period_opros"_qs)), Value(var(u"speed"_qs))});
        const double third = kPageWidth / 3;
        Table device({third, third, third});
        device.row(kHeaderRow, {Head(u"Адрес прибора"_qs), Head(u"Коррекция хода часов за 30 дней"_qs),
                                Head(u"Код прибора"_qs)});
        device.row(kRow, {Value(var(u"adres"_qs)), Value(var(u"korekc"_qs)), Value(var(u"nodracode"_qs))});
        return SectionBand(u"Параметры"_qs, {caption, texts, network, device});
    }

    // Room for the installer's and the customer's names and signatures.
    static Band signatures()
    {
        // Caption cells are bold and borderless. The blank cells after them draw only a bottom
        // side, giving a line to write on.
        CellStyle caption = TextStyle();
        caption.bold = true;
        caption.sides = kNoSides;
        caption.alignment = Qt::AlignLeft | Qt::AlignBottom;  // on the line the name is written on
        CellStyle line = caption;
        line.sides = kBottomSide;
        Table table({150, 330, 80, 158});
        // Two rows, one for who made the settings and one for who accepted them. Each row holds a
        // caption, a line, "Подпись:" and a line.
        for (const QString& who : {u"Установки выполнил:"_qs, u"Установки принял:"_qs})
            table.row(kSignatureRow, {{who, caption}, {QString(), line}, {u"Подпись:"_qs, caption}, {QString(), line}});
        // The gap is passed to table.cells and counted in the band height, which sets the
        // signatures apart from the notes band before them.
        Band band;
        band.cells = table.cells(kSectionGap);
        band.height = kSectionGap + table.height();
        return band;
    }

    const ReportVariables& v_;
    bool autoReset_;
};

}  // namespace

// Both title bands show the object text from "id_obj"; only their subject line differs.
Report SettingsReport(const ReportVariables& variables, bool autoReset, const QDate& date)
{
    const QString object = u"Объект: " + variables.text(u"id_obj"_qs);
    Report report;
    report.name = kTitle;
    report.title = TitleBand(kTitle, date, object, u"Шлейфы и выходы"_qs);
    report.bands = Page1(variables).bands();
    Band secondTitle = TitleBand(kTitle, date, object, u"Пользователи, номера телефонов и параметры"_qs);
    // startsPage puts the second title, and every band after it, on a new page.
    secondTitle.startsPage = true;
    report.bands.append(secondTitle);
    report.bands.append(Page2(variables, autoReset).bands());
    report.footer = FooterBand(date);
    return report;
}

SettingsReportResult BuildSettingsReport(const config::FormState& form, const config::ConfigImage& image,
                                         const QLocale& locale, const QDate& date)
{
    // If any loop's extended settings fail to load, an empty Report goes back with the error and
    // nothing is laid out.
    const SettingsVariablesResult variables = SettingsVariables(form, image, locale);
    if (variables.error)
        return {Report{}, variables.error};
    return {SettingsReport(variables.variables, form.numbers.autoReset, date), std::nullopt};
}

}  // namespace nodra::reports
