#include "demoform.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>

#include "ui_demoform.h"
#include "vexatextbox.h"

DemoForm::DemoForm(QString storePath, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::DemoForm>()), m_storePath(std::move(storePath)) {
    m_ui->setupUi(this);
    connect(m_ui->cdSave, &QPushButton::clicked, this, &DemoForm::save);
    connect(m_ui->cdReload, &QPushButton::clicked, this, &DemoForm::reload);
    connect(m_ui->cdClose, &QPushButton::clicked, this, &QWidget::close);
    for (VexaTextBox* box : findChildren<VexaTextBox*>()) {
        connect(box, &VexaTextBox::Change, this,
                [this, box] { report(box->objectName() + QStringLiteral(": ") + box->text()); });
        connect(box, &VexaTextBox::Validate, this, [this, box](bool& cancel) {
            report(box->objectName() + (cancel ? QStringLiteral(" corrected to its lower bound")
                                               : QStringLiteral(" validated")));
        });
    }
    if (QFileInfo::exists(m_storePath)) {
        reload();
    } else {
        report(QStringLiteral("No store yet; Save creates %1").arg(m_storePath));
    }
}

DemoForm::~DemoForm() = default;

void DemoForm::save() {
    m_store.writeControls(*this);
    for (const VexaTextBox* box : findChildren<VexaTextBox*>()) {
        if (!box->passwordChar().isEmpty()) {
            // Written with their defaults, the text and its selection are left out.
            textvexa4::MemoryPropertyBag& bag = m_store.bag(box->objectName());
            bag.write(QStringLiteral("Text"), QString(), QString());
            bag.write(QStringLiteral("SelText"), QString(), QString());
            bag.write(QStringLiteral("SelStart"), 0, 0);
            bag.write(QStringLiteral("SelLength"), 0, 0);
        }
    }
    QString error;
    if (!m_store.saveToFile(m_storePath, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    report(QStringLiteral("Saved to %1").arg(m_storePath));
}

void DemoForm::reload() {
    QString error;
    if (!m_store.loadFromFile(m_storePath, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    m_store.readControls(*this);
    report(QStringLiteral("Loaded from %1").arg(m_storePath));
}

void DemoForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        emit closed();
    }
}

void DemoForm::report(const QString& text) {
    m_ui->lblEvents->setText(text);
}
