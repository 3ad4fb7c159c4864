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

// A shipment number can only be looked up again when it has all 7 characters:
// a shorter one is refused with the message, and true tells the caller to stop.
bool refuseIncompleteNumber(const QString& number) {
    if (number.size() == 7) return false;
    forms::MsgBox(QStringLiteral("No pengiriman harus 7 digit. "), forms::vbOKOnly | forms::vbInformation,
                  QStringLiteral("Pesan"));
    return true;
}

// The whole recordset searched for the number: true when the first row that
// holds it is current.
bool findNumber(dataaccess::Recordset& rs, const QString& number) {
    rs.MoveFirst();
    rs.Find(store::numberCriterion(number.toStdString()));
    return !rs.Eof();
}

dataaccess::Value textOf(const QString& s) { return dataaccess::text(s.toStdString()); }

// Whether the bag row begun for the number still stands at this place: still
// pending there, or written with that number.
bool begunRowAt(dataaccess::Recordset& bags, std::size_t place, const QString& number) {
    if (bags.pending() == dataaccess::Recordset::Pending::NewRow && bags.position() == place) return true;
    return place < bags.rowCount() && bags.valueAt(place, bag::No_Pengiriman) == textOf(number);
}

}  // namespace

// ---- lookup, change mode, delete

void frmData::txtNoPengiriman_KeyPress(int keyAscii) {
    if (keyAscii != forms::kEnter) return;
    const QString number = txtNoPengiriman->text();
    if (refuseIncompleteNumber(number)) return;

    // A lookup leaves change mode without writing the edited boxes.
    if (!cmdUpdate->isHidden()) {
        kolom_mati();
        cmdUpdate->hide();
    }

    bool found = false;
    if (!attempt([&] { found = findNumber(rscmdData(), number); })) return;

    // Whatever the outcome, the shipment being entered so far is given up.
    endNewEntry();
    shipment_.reset();

    if (!found) {
        forms::MsgBox(QStringLiteral("Data belum ada, silahkan kita lanjutkan ??"));
        kolom_hidup();
        data_kosong();
        txtNoLoket->setFocus();
        newEntry_ = true;
        return;
    }

    if (!isidata()) {
        // No shipment is shown: the boxes would hold parts of two of them.
        data_kosong();
        cboJenisPaket->setEditText(QString());
        attempt([this] { dtTanggal->setToday(); });
        cmdRubah->setEnabled(false);
        cmdHapus->setEnabled(false);
        return;
    }
    if (!attempt([this] { rememberShipment(); })) return;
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
    // Without a looked-up shipment there is nothing to change; change mode
    // still ends.
    if (shipment_) {
        // What was written is what the next "&Update" compares with.
        if (!attempt([this] {
                writeChangedBoxes();
                rememberShipment();
            }))
            return;
    }
    kolom_mati();
    DataGrid1->Refresh();
    cmdUpdate->hide();
    cmdRubah->setEnabled(true);
    cmdHapus->setEnabled(true);
}

void frmData::cmdHapus_Click() {
    dataaccess::Recordset* shipments = nullptr;
    dataaccess::Recordset* bags = nullptr;
    bool bagFound = false;
    if (!attempt([&] {
            shipments = &returnToShipment({}, "it was not deleted");
            const std::optional<QString> number = regional::defaultText(shipments->Field(shipment::No_Pengiriman));
            bags = &rscmdPp8();
            bags->MoveFirst();
            // A shipment without a number has no bag row of its own.
            if (number) {
                bags->Find(store::numberCriterion(number->toStdString()));
                bagFound = !bags->Eof();
            }
        }))
        return;

    if (forms::MsgBox(QStringLiteral("Anda yakin Akan menghapus ??"), forms::vbOKCancel | forms::vbQuestion,
                      QStringLiteral("Penghapusan")) != forms::vbOK)
        return;

    if (!attempt([&] {
            shipments->Delete();
            shipment_.reset();
            if (bagFound) bags->Delete();
            shipments->MoveFirst();
            bags->MoveFirst();
        }))
        return;
    cboJenisPaket->setEnabled(true);
    cboJenisPaket->setFocus();
    data_kosong();
    cmdRubah->setEnabled(false);
    cmdHapus->setEnabled(false);
}

void frmData::rememberShipment() {
    dataaccess::Recordset& shipments = rscmdData();
    LookedUp looked{shipments.position().value(), {}};
    for (int pos = 0; pos < shipments.fieldCount(); ++pos) looked.read.push_back(shipments.Field(pos));
    shipment_ = std::move(looked);
    rememberFilled();
}

void frmData::rememberFilled() {
    filled_.clear();
    for (const EntryBox& box : entryBoxes_) filled_.push_back(boxText(box));
}

dataaccess::Recordset& frmData::returnToShipment(const std::vector<int>& fields, const std::string& notDone) {
    dataaccess::Recordset& shipments = rscmdData();
    if (!shipment_) throw dataaccess::Error("No shipment is looked up: look its number up first.");
    const std::vector<dataaccess::Value>& read = shipment_->read;
    const std::string number =
        regional::defaultText(read[shipment::No_Pengiriman]).value_or(QString()).toStdString();
    const std::size_t place = shipment_->place;
    if (place >= shipments.rowCount()) throw dataaccess::RowChanged(number, notDone);
    // A move reads the row from the file: what the boxes were filled from
    // must still be there. Without one, the store's write compares.
    if (shipments.position() != place) shipments.MoveTo(place);
    if (shipments.Field(shipment::No_Pengiriman) != read[shipment::No_Pengiriman])
        throw dataaccess::RowChanged(number, notDone);
    for (int pos : fields)
        if (shipments.Field(pos) != read.at(pos)) throw dataaccess::RowChanged(number, notDone);
    return shipments;
}

void frmData::writeChangedBoxes() {
    std::vector<const EntryBox*> changed;
    std::vector<int> fields;
    for (std::size_t i = 0; i < entryBoxes_.size(); ++i)
        if (boxText(entryBoxes_[i]) != filled_.at(i)) {
            changed.push_back(&entryBoxes_[i]);
            fields.push_back(entryBoxes_[i].field);
        }
    dataaccess::Recordset& shipments = returnToShipment(fields, "nothing was written");
    // What was pending on the row before the click (a bag number from the bag
    // window) is kept pending when the file refuses the write.
    std::vector<dataaccess::Value> before;
    if (shipments.pending() == dataaccess::Recordset::Pending::Edit)
        for (int pos = 0; pos < shipments.fieldCount(); ++pos) before.push_back(shipments.Field(pos));
    try {
        for (const EntryBox* box : changed) shipments.SetField(box->field, boxValue(*box));
        shipments.Update();
    } catch (const dataaccess::RowChanged&) {
        throw;  // the store dropped the change, the bag number with it
    } catch (...) {
        try {
            shipments.CancelEdit();
            for (int pos = 0; pos < static_cast<int>(before.size()); ++pos)
                if (shipments.Field(pos) != before[pos]) shipments.SetField(pos, before[pos]);
        } catch (const std::exception&) {
            // the refusal itself is what the clerk is told
        }
        throw;
    }
}

// ---- saving a new shipment

void frmData::txtNoLoket_KeyPress(int keyAscii) {
    if (keyAscii != forms::kEnter) return;
    if (newEntry_ && !bagBegun_) {
        if (!attempt([this] { bagPlace_ = beginBagRow(); })) return;
        bagBegun_ = true;
    }
    txtKantorAsal->setText(QString::fromUtf8(resources::kOriginOffice));
    txtKantorAsal->setEnabled(false);
    txtKantorTujuan->setFocus();
}

void frmData::txtKantorAsal_KeyPress(int keyAscii) {
    if (keyAscii != forms::kEnter) return;
    if (!attempt([this] { rscmdPp8().Update(); })) return;
    txtKantorTujuan->setFocus();
}

void frmData::cmdSimpan_Click() {
    // The shipment is stored already and only its bag row is missing.
    if (bagDue_) {
        if (dueShipmentInFile()) completeSave();
        return;
    }
    // Outside a new-shipment entry (change mode, a found shipment, after a
    // save) there is nothing to store.
    if (!newEntry_) return;
    const QString number = txtNoPengiriman->text();
    if (refuseIncompleteNumber(number)) return;

    // A second row under a stored number could never be looked up.
    dataaccess::Recordset* shipments = nullptr;
    bool taken = false;
    if (!attempt([&] {
            // Both rows or neither: a connection that cannot write refuses
            // the save before anything is written.
            store::Connections& c = app().get<store::Connections>();
            c.deMasterData.checkWritable();
            c.dePp8.checkWritable();
            shipments = &rscmdData();
            // The file, not the rows read at opening: another program may
            // have stored the number since.
            taken = shipments->Exists(store::numberCriterion(number.toStdString()));
        }))
        return;
    if (taken) {
        forms::MsgBox(QStringLiteral("Data sudah ada."), forms::vbOKOnly | forms::vbInformation,
                      QStringLiteral("Pesan"));
        return;
    }

    if (!attempt([&] {
            shipments->AddNew();
            try {
                shipments->SetField(shipment::No_Pengiriman, textOf(number));
                for (const EntryBox& box : entryBoxes_) shipments->SetField(box.field, boxValue(box));
                shipments->Update();
            } catch (...) {
                // Nothing of the shipment is stored, and the half-made row must
                // not be written by a later move: the clerk corrects and saves
                // again.
                try {
                    shipments->CancelNew();
                } catch (const std::exception&) {
                }
                throw;
            }
        }))
        return;

    // The shipment is stored: this entry is over, whatever follows, its bag
    // row is due until written, and the boxes are locked on what the file
    // holds, so that no correction typed now could be taken for stored.
    newEntry_ = false;
    bagDue_ = DueBag{number, bagBegun_ ? bagPlace_ : std::nullopt};
    bagBegun_ = false;
    bagPlace_.reset();
    attempt([this] { rememberShipment(); });
    kolom_mati();
    DataGrid1->Refresh();
    completeSave();
}

std::size_t frmData::writeDueBagRow() {
    const QString number = bagDue_->number;
    dataaccess::Recordset& bags = rscmdPp8();
    const std::optional<std::size_t> place = bagDue_->place;
    if (!place || !begunRowAt(bags, *place, number)) {
        bags.AddNew();
        bagDue_->place = bags.position();
    } else if (bags.position() != place) {
        bags.MoveTo(*place);  // the bag window moved off it meanwhile
    }
    // The bag row carries the number the shipment was stored under.
    txtNo->setText(number);
    bags.SetField(bag::No_Kantung, dataaccess::Value{std::int64_t{0}});
    bags.Update();
    return *bags.position();
}

bool frmData::dueShipmentInFile() {
    // The file in place may no longer be the one the shipment was stored in
    // (another counter's file put there): its bag row belongs with it, and
    // is never written into a file that lacks the shipment.
    const std::string number = bagDue_->number.toStdString();
    bool stored = true;
    if (!attempt([&] { stored = rscmdData().Exists(store::numberCriterion(number)); })) return false;
    if (stored) return true;
    dataaccess::Recordset& bags = rscmdPp8();
    if (bags.pending() == dataaccess::Recordset::Pending::NewRow && bags.position() == bagDue_->place)
        attempt([&] { bags.CancelNew(); });
    bagDue_.reset();
    if (!newEntry_) cmdSimpan->setEnabled(false);
    forms::ReportError(dataaccess::Error("The shipment " + number + " is not in the database file " +
                                         "now at its place: its bag row is not written."));
    return false;
}

void frmData::completeSave() {
    const std::string number = bagDue_->number.toStdString();
    std::size_t place = 0;
    try {
        place = writeDueBagRow();
    } catch (const std::exception& e) {
        forms::ReportError(dataaccess::Error("The shipment " + number +
                                             " is stored, but its bag row is not: " + e.what() +
                                             " The bag row stays due: \"Simpan\" stores it once this is mended."));
        cmdSimpan->setEnabled(true);
        return;
    }
    bagDue_.reset();

    // A new entry begun meanwhile keeps its buttons.
    if (!newEntry_) {
        cmdSimpan->setEnabled(false);
        cmdRubah->setEnabled(true);
    }

    frmKantung* bagWindow = app().forms().ShowOwnedBy<frmKantung>(this);
    if (!bagWindow) return;  // its failure is reported already
    // After the bag window's Load, which moves to the first row.
    if (!attempt([&] { rscmdPp8().MoveTo(place); })) return;
    bagWindow->txtNo->setEnabled(true);
    bagWindow->txtNo->setText(QString());
}

void frmData::aboutToUnload() { endNewEntry(); }

void frmData::endNewEntry() {
    const bool unsaved = newEntry_ && bagBegun_;
    const std::optional<std::size_t> place = bagPlace_;
    newEntry_ = false;
    bagBegun_ = false;
    bagPlace_.reset();
    // A stored shipment's bag row that is due stays due.
    if (unsaved && place) attempt([&] { dropBagRow(*place, bagNumber_); });
}

void frmData::dropBagRow(std::size_t place, const QString& number) {
    // A bag number typed in the bag window and not stored goes first: no
    // move of this clean-up may write it into the row the cursor leaves.
    if (frmKantung* bagWindow = app().forms().Loaded<frmKantung>()) bagWindow->dropUnstoredBagNumber();
    dataaccess::Recordset& bags = rscmdPp8();
    const std::optional<std::size_t> was = bags.position();
    if (bags.pending() == dataaccess::Recordset::Pending::NewRow && was == place) {
        bags.CancelNew();
        bags.MoveFirst();
        return;
    }
    // The bag window moved the cursor off the row, which wrote it: it is
    // deleted from the file, and the cursor goes back where it stood.
    if (!begunRowAt(bags, place, number)) return;
    bags.MoveTo(place);
    bags.Delete();
    if (was && *was != place)
        bags.MoveTo(*was > place ? *was - 1 : *was);
    else
        bags.MoveFirst();
}

std::optional<std::size_t> frmData::beginBagRow() {
    dataaccess::Recordset& bags = rscmdPp8();
    bags.AddNew();
    bagNumber_ = txtNoPengiriman->text();
    txtNo->setText(bagNumber_);
    return bags.position();
}
