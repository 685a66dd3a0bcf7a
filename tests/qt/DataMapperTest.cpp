// Data binding as a Qt program does it: a QSqlTableModel over an SQLite
// table (Qt's QSQLITE driver, in memory) mapped onto a date field and an
// integer field with QDataWidgetMapper through the fields' USER property.
// The user edits the fields with the keyboard, the program submits, and the
// rows read back from the database hold the typed values.

#include <QDataWidgetMapper>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "QtFixture.h"

using kiv::qt::KivInputWidget;

class DataMapperTest : public QObject {
  Q_OBJECT

 private:
  static constexpr const char* kConnection = "kivinput-mapper";

  // The table of visits in a fresh in-memory database, the model over it and
  // a window with the two fields mapped onto its columns (today is
  // 20/02/1998: the date field takes this month, the amount 1..100).
  struct Bound {
    QSqlDatabase db;
    std::unique_ptr<QSqlTableModel> model;
    QWidget window;
    KivInputWidget* visit = nullptr;
    KivInputWidget* amount = nullptr;
    QPushButton* save = nullptr;
    std::unique_ptr<QDataWidgetMapper> mapper = std::make_unique<QDataWidgetMapper>();

    bool Open() {
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
      db.setDatabaseName(QStringLiteral(":memory:"));
      if (!db.open()) return false;
      QSqlQuery q(db);
      return q.exec(QStringLiteral("CREATE TABLE visits (id INTEGER PRIMARY KEY, visit DATE, amount INTEGER)")) &&
             q.exec(QStringLiteral("INSERT INTO visits VALUES (1, '1998-02-03', 10), (2, '1998-02-20', 55)"));
    }

    bool Map() {
      model = std::make_unique<QSqlTableModel>(nullptr, db);
      model->setTable(QStringLiteral("visits"));
      model->setEditStrategy(QSqlTableModel::OnManualSubmit);
      if (!model->select()) return false;
      auto* layout = new QVBoxLayout(&window);
      visit = kivtest::NewField(&window, "txtVisita");
      visit->setInputType(KivInputWidget::InputType::Date);
      visit->setProperty("MinDateVar", KivInputWidget::vvBOM);
      visit->setProperty("MaxDateVar", KivInputWidget::vvEOM);
      amount = kivtest::NewField(&window, "txtImporte");
      amount->setInputType(KivInputWidget::InputType::Integer);
      amount->setRange(1, 100);
      for (KivInputWidget* f : {visit, amount}) {
        f->setProperty("SelectWhenFocus", true);
        f->setProperty("AllowMsgBox", false);
      }
      save = new QPushButton(QStringLiteral("Guardar"), &window);
      save->setObjectName(QStringLiteral("cmdGuardar"));
      layout->addWidget(visit);
      layout->addWidget(amount);
      layout->addWidget(save);
      mapper->setModel(model.get());
      mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
      mapper->addMapping(visit, model->fieldIndex(QStringLiteral("visit")));
      mapper->addMapping(amount, model->fieldIndex(QStringLiteral("amount")));
      mapper->toFirst();
      return kivtest::ShowActive(window);
    }

    ~Bound() {
      mapper.reset();
      model.reset();
      db.close();
    }
  };

  static void FocusOn(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    kivtest::Settle();
  }

 private slots:
  void initTestCase() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
      QFAIL("Qt's SQLite driver is missing: install libqt6sql6-sqlite (scripts/deps.sh)");
    }
  }

  void cleanup() { QSqlDatabase::removeDatabase(QLatin1String(kConnection)); }

  void theMapperShowsEachRowTyped() {
    Bound b;
    QVERIFY2(b.Open(), qPrintable(b.db.lastError().text()));
    QVERIFY(b.Map());
    QCOMPARE(b.visit->value(), QVariant(QDate(1998, 2, 3)));  // from the text "1998-02-03"
    QCOMPARE(b.visit->property("Text").toString(), QStringLiteral("03/02/1998"));
    QCOMPARE(b.amount->value(), QVariant(10));
    b.mapper->toNext();
    QCOMPARE(b.visit->value(), QVariant(QDate(1998, 2, 20)));
    QCOMPARE(b.amount->value(), QVariant(55));
  }

  void editedRowsAreStoredTyped_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("visitKeys");   // typed over the selected entry; "" leaves it
    QTest::addColumn<QString>("amountKeys");  // "" empties it with Delete
    QTest::addColumn<QDate>("visit");
    QTest::addColumn<QVariant>("amount");     // as read from the table
    QTest::newRow("both fields of the first row") << 0 << "15021998" << "77" << QDate(1998, 2, 15)
                                                  << QVariant(qlonglong(77));
    QTest::newRow("a two-digit year is completed before it is stored")
        << 0 << "010298" << "1" << QDate(1998, 2, 1) << QVariant(qlonglong(1));
    QTest::newRow("the second row, its amount emptied: NULL")
        << 1 << "" << "" << QDate(1998, 2, 20) << QVariant(QMetaType::fromType<qlonglong>());
    QTest::newRow("the upper bounds of both fields") << 1 << "28021998" << "100" << QDate(1998, 2, 28)
                                                     << QVariant(qlonglong(100));
  }

  void editedRowsAreStoredTyped() {
    QFETCH(int, row);
    QFETCH(QString, visitKeys);
    QFETCH(QString, amountKeys);
    QFETCH(QDate, visit);
    QFETCH(QVariant, amount);
    Bound b;
    QVERIFY2(b.Open(), qPrintable(b.db.lastError().text()));
    QVERIFY(b.Map());
    FocusOn(b.save);  // the row comes in while no field has the focus: entering one selects its entry
    b.mapper->setCurrentIndex(row);
    QSignalSpy errors(b.visit, &KivInputWidget::error);

    QSignalSpy amountErrors(b.amount, &KivInputWidget::error);

    FocusOn(b.visit);
    if (!visitKeys.isEmpty()) QTest::keyClicks(b.visit, visitKeys);
    FocusOn(b.amount);  // the date is checked and completed
    if (amountKeys.isEmpty()) {
      QTest::keyClick(b.amount, Qt::Key_Delete);
    } else {
      QTest::keyClicks(b.amount, amountKeys);
    }
    FocusOn(b.save);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(amountErrors.count(), 0);
    QVERIFY(b.visit->hasAcceptableInput());
    QVERIFY(b.amount->hasAcceptableInput());

    QVERIFY(b.mapper->submit());
    QVERIFY2(b.model->submitAll(), qPrintable(b.model->lastError().text()));

    QSqlQuery q(b.db);
    QVERIFY(q.exec(QStringLiteral("SELECT visit, amount FROM visits WHERE id = %1").arg(row + 1)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), visit);
    QCOMPARE(q.value(1).isNull(), amount.isNull());
    if (!amount.isNull()) {
      QCOMPARE(q.value(1).metaType(), amount.metaType());  // stored as an INTEGER
      QCOMPARE(q.value(1), amount);
    }
    // The other row is untouched.
    QVERIFY(q.exec(QStringLiteral("SELECT visit, amount FROM visits WHERE id = %1").arg(2 - row)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), row == 0 ? QDate(1998, 2, 20) : QDate(1998, 2, 3));
    QCOMPARE(q.value(1).toInt(), row == 0 ? 55 : 10);
  }
};

QTEST_MAIN(DataMapperTest)
#include "DataMapperTest.moc"
