// Lookup, change mode, delete, and saving a new shipment.
#include <cstdint>
#include <exception>

#include "platform/data/recordset.h"
#include "platform/forms/msgbox.h"
#include "platform/locale/locale.h"
#include "register/bags/frmKantung.h"
#include "register/entry/frmData.h"
#include "register/store/store.h"
#include "resources/texts.h"

namespace {

// A shipment number can only be looked up again when it has all 7 characters.
bool numberComplete(const QString& number) {
    if (number.size() == 7) return true;
    forms::MsgBox(QStringLiteral("No pengiriman harus 7 digit. "), forms::vbOKOnly | forms::vbInformation,
                  QStringLiteral("Pesan"));
    return false;
}

// No_Pengiriman='<number>', an apostrophe in the number written twice.
std::string numberCriterion(const QString& number) {
    QString quoted = number;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "No_Pengiriman='" + quoted.toStdString() + "'";
}

data::Value textOf(const QString& s) { return data::text(s.toStdString()); }

}  // namespace

// ---- lookup, change mode, delete

void frmData::txtNoPengiriman_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    const QString number = txtNoPengiriman->text();
    if (!numberComplete(number)) return;

    // A lookup leaves change mode without writing the edited boxes.
    if (!cmdUpdate->isHidden()) {
        kolom_mati();
        cmdUpdate->hide();
    }

    bool found = false;
    try {
        data::Recordset& shipments = rscmdData();
        shipments.MoveFirst();
        shipments.Find(numberCriterion(number));
        found = !shipments.Eof();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }

    // Whatever the outcome, the shipment being entered so far is given up.
    endNewEntry();

    if (!found) {
        forms::MsgBox(QStringLiteral("Data belum ada, silahkan kita lanjutkan ??"));
        kolom_hidup();
        data_kosong();
        txtNoLoket->setFocus();
        newEntry_ = true;
        return;
    }

    if (!isidata()) return;
    cmdRubah->setEnabled(true);
    cmdHapus->setEnabled(true);
}

void frmData::cmdRubah_Click() {
    cmdUpdate->show();
    cmdRubah->setEnabled(false);
    cmdHapus->setEnabled(false);
    kolom_hidup();
}

void frmData::cmdUpdate_Click() {
    try {
        data::Recordset& shipments = rscmdData();
        // With no current row there is nothing to change; Update then writes
        // nothing and change mode still ends.
        if (shipments.position()) writeEntryFields(shipments);
        shipments.Update();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    kolom_mati();
    DataGrid1->Refresh();
    cmdUpdate->hide();
    cmdRubah->setEnabled(true);
    cmdHapus->setEnabled(true);
}

void frmData::cmdHapus_Click() {
    data::Recordset* shipments = nullptr;
    data::Recordset* bags = nullptr;
    bool bagFound = false;
    try {
        shipments = &rscmdData();
        // The number of the row about to be deleted, not the box's text, which
        // the clerk may have changed since the lookup: both deletions must
        // reach the same shipment.
        const std::optional<QString> number = locale::defaultText(shipments->Field(0));
        bags = &rscmdPp8();
        bags->MoveFirst();
        // A shipment without a number has no bag row of its own.
        if (number) {
            bags->Find(numberCriterion(*number));
            bagFound = !bags->Eof();
        }
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }

    if (forms::MsgBox(QStringLiteral("Anda yakin Akan menghapus ??"), forms::vbOKCancel | forms::vbQuestion,
                      QStringLiteral("Penghapusan")) != forms::vbOK)
        return;

    try {
        shipments->Delete();
        if (bagFound) bags->Delete();
        shipments->MoveFirst();
        bags->MoveFirst();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    cboJenisPaket->setEnabled(true);
    cboJenisPaket->setFocus();
    data_kosong();
    cmdRubah->setEnabled(false);
    cmdHapus->setEnabled(false);
}

// ---- saving a new shipment

void frmData::txtNoLoket_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    if (newEntry_ && !bagBegun_) {
        try {
            bagPlace_ = beginBagRow();
        } catch (const std::exception& e) {
            forms::ReportError(e);
            return;
        }
        bagBegun_ = true;
    }
    txtKantorAsal->setText(QString::fromUtf8(resources::kOriginOffice));
    txtKantorAsal->setEnabled(false);
    txtKantorTujuan->setFocus();
}

void frmData::txtKantorAsal_KeyPress(int keyAscii) {
    if (keyAscii != 13) return;
    try {
        rscmdPp8().Update();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    txtKantorTujuan->setFocus();
}

void frmData::cmdSimpan_Click() {
    // Outside a new-shipment entry (change mode, a found shipment, after a
    // save) there is nothing to store.
    if (!newEntry_) return;
    const QString number = txtNoPengiriman->text();
    if (!numberComplete(number)) return;

    data::Recordset* shipments = nullptr;
    try {
        shipments = &rscmdData();
        shipments->AddNew();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    try {
        shipments->SetField(0, textOf(number));
        writeEntryFields(*shipments);
        shipments->Update();
    } catch (const std::exception& e) {
        // Nothing of the shipment is stored, and the half-made row must not be
        // written by a later move: the clerk corrects and saves again.
        try {
            shipments->CancelNew();
        } catch (const std::exception&) {
        }
        forms::ReportError(e);
        return;
    }

    // The shipment is stored: this entry is over, whatever follows.
    const bool begun = bagBegun_;
    const std::optional<std::size_t> place = bagPlace_;
    newEntry_ = false;
    bagBegun_ = false;
    bagPlace_.reset();

    try {
        data::Recordset& bags = rscmdPp8();
        if (!begun)
            beginBagRow();
        else if (place && *place < bags.rowCount() && bags.position() != place)
            bags.MoveTo(*place);  // the bag window moved off it meanwhile
        // The bag row carries the number the shipment was stored under.
        txtNo->setText(number);
        bags.SetField(1, data::Value{std::int64_t{0}});
        bags.Update();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }

    kolom_mati();
    DataGrid1->Refresh();
    cmdRubah->setEnabled(true);

    frmKantung* bagWindow = app().forms().ShowOwnedBy<frmKantung>(this);
    if (!bagWindow) return;  // its failure is reported already
    try {
        // After the bag window's Load, which moves to the first row.
        rscmdPp8().MoveLast();
    } catch (const std::exception& e) {
        forms::ReportError(e);
        return;
    }
    bagWindow->txtNo->setEnabled(true);
    bagWindow->txtNo->setText(QString());
}

void frmData::aboutToUnload() { endNewEntry(); }

void frmData::endNewEntry() {
    const bool begun = newEntry_ && bagBegun_;
    const std::optional<std::size_t> place = bagPlace_;
    newEntry_ = false;
    bagBegun_ = false;
    bagPlace_.reset();
    if (!begun) return;
    try {
        // A bag row of a shipment that was never stored is dropped while it is
        // still pending; once the cursor has left it, it has been written.
        data::Recordset& bags = rscmdPp8();
        if (bags.pending() == data::Recordset::Pending::NewRow && bags.position() == place)
            bags.CancelNew();
    } catch (const std::exception& e) {
        forms::ReportError(e);
    }
}

std::optional<std::size_t> frmData::beginBagRow() {
    data::Recordset& bags = rscmdPp8();
    bags.AddNew();
    txtNo->setText(txtNoPengiriman->text());
    return bags.position();
}

void frmData::writeEntryFields(data::Recordset& rs) {
    const QLineEdit* const before[] = {txtNoLoket, txtKantorAsal, txtKantorTujuan};
    const QLineEdit* const after[] = {txtNamaPeng, txtAlamatPeng, txtKodePosPeng, txtKotaPeng, txtTelpPeng,
                                      txtNamaPen,  txtAlamatPen,  txtKodePosPen,  txtKotaPen,  txtTelpPen};
    int pos = 1;
    for (const QLineEdit* box : before) rs.SetField(pos++, textOf(box->text()));
    rs.SetField(pos++, data::Value{locale::fromQDate(dtTanggal->Value())});
    for (const QLineEdit* box : after) rs.SetField(pos++, textOf(box->text()));
    rs.SetField(pos++, textOf(cboJenisPaket->currentText()));
    rs.SetField(pos++, textOf(txtBerat->text()));
    rs.SetField(pos++, textOf(txtBiaya->text()));
}
