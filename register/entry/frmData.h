// The entry window "Input Data Pengiriman": records a new shipment, looks one
// up by its number, changes it and deletes it.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstddef>
#include <optional>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace data {
class Recordset;
}

class frmData : public forms::Form {
    Q_OBJECT
public:
    frmData(forms::AppContext& app, QWidget* owner);

    void Form_Load() override;

    // Field procedures.
    void kolom_mati();
    void kolom_hidup();
    void data_kosong();
    // Fills the entry fields from the current data row; false when a field
    // could not be converted (already reported; the caller stops).
    bool isidata();

    // Service prefix and fee.
    void cboJenisPaket_Click();
    void txtBerat_KeyPress(int keyAscii);
    void txtBiaya_KeyPress(int keyAscii);

    // The Enter chain.
    void txtKantorTujuan_KeyPress(int keyAscii);
    void txtNamaPeng_KeyPress(int keyAscii);
    void txtAlamatPeng_KeyPress(int keyAscii);
    void txtKodePosPeng_KeyPress(int keyAscii);
    void txtKotaPeng_KeyPress(int keyAscii);
    void txtTelpPeng_KeyPress(int keyAscii);
    void txtNamaPen_KeyPress(int keyAscii);
    void txtAlamatPen_KeyPress(int keyAscii);
    void txtKodePosPen_KeyPress(int keyAscii);
    void txtKotaPen_KeyPress(int keyAscii);
    void txtTelpPen_KeyPress(int keyAscii);
    void cmdKeluar_Click();

    // Lookup, change and delete.
    void txtNoPengiriman_KeyPress(int keyAscii);
    void cmdRubah_Click();
    void cmdUpdate_Click();
    void cmdHapus_Click();

    // Saving a new shipment.
    void txtNoLoket_KeyPress(int keyAscii);
    void txtKantorAsal_KeyPress(int keyAscii);
    void cmdSimpan_Click();

    // The two facts of a new-shipment entry.
    bool newEntryUnderWay() const { return newEntry_; }
    bool bagAssignmentBegun() const { return bagBegun_; }

    // Panels, logo and captions.
    QLabel* Label1;  // header band
    QLabel* Label3;  // sender panel
    QLabel* Label4;  // recipient panel
    QLabel* Label5;  // parcel panel
    QLabel* Label6;  // button panel
    QLabel* Image1;
    std::array<QLabel*, 21> Label2{};

    // Controls, in tab order.
    QLineEdit* txtKantorAsal;
    QLineEdit* txtKantorTujuan;
    QLineEdit* txtNamaPeng;
    QLineEdit* txtAlamatPeng;
    QLineEdit* txtKodePosPeng;
    QLineEdit* txtKotaPeng;
    QLineEdit* txtTelpPeng;
    QLineEdit* txtNamaPen;
    QLineEdit* txtAlamatPen;
    QLineEdit* txtKodePosPen;
    QLineEdit* txtKotaPen;
    QLineEdit* txtTelpPen;
    QComboBox* cboJenisPaket;
    QLineEdit* txtBerat;
    QLineEdit* txtBiaya;
    QPushButton* cmdSimpan;
    QPushButton* cmdRubah;
    QPushButton* cmdHapus;
    QPushButton* cmdKeluar;
    QLineEdit* txtNoPengiriman;
    QLineEdit* txtNoLoket;
    forms::DataGrid* DataGrid1;
    QPushButton* cmdUpdate;
    forms::DatePicker* dtTanggal;
    forms::BoundTextBox* txtNo;

protected:
    void aboutToUnload() override;

private:
    data::Recordset& rscmdData();
    data::Recordset& rscmdPp8();
    // Ends a new-shipment entry that is under way; a bag row begun in it and
    // not saved is dropped.
    void endNewEntry();

    bool newEntry_ = false;
    bool bagBegun_ = false;

    // Place of the bag row begun in this entry on rscmdPp8: the bag window may
    // move the cursor off it before the save, which must still complete it.
    std::optional<std::size_t> bagPlace_;
    // The entry boxes into positions 1 to 17 of the current data row.
    void writeEntryFields(data::Recordset& rs);
    // A new pp8 row carrying the number in txtNo; its place on rscmdPp8.
    std::optional<std::size_t> beginBagRow();
};
