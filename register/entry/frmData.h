// The entry window "Input Data Pengiriman": records a new shipment, looks one
// up by its number, changes it and deletes it.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

#include "platform/data/value.h"
#include "platform/forms/msgbox.h"
#include "register/store/store.h"

namespace dataaccess {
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

    // Panels, logo and captions.
    QLabel* Label1;  // header band
    QLabel* Label3;  // sender panel
    QLabel* Label4;  // recipient panel
    QLabel* Label5;  // parcel panel
    QLabel* Label6;  // button panel
    QLabel* Image1;
    // Header band.
    QLabel* lblNoPengiriman;
    QLabel* lblNoLoket;
    QLabel* lblKantorAsal;
    QLabel* lblKantorTujuan;
    QLabel* lblTanggal;
    // Sender panel.
    QLabel* lblDariPengirim;
    QLabel* lblNamaPeng;
    QLabel* lblAlamatPeng;
    QLabel* lblKodePosPeng;
    QLabel* lblKotaPeng;
    QLabel* lblTelpPeng;
    // Recipient panel.
    QLabel* lblKepadaPenerima;
    QLabel* lblNamaPen;
    QLabel* lblAlamatPen;
    QLabel* lblKodePosPen;
    QLabel* lblKotaPen;
    QLabel* lblTelpPen;
    // Header band: the service type.
    QLabel* lblJenisPaket;
    // Parcel panel.
    QLabel* lblBerat;
    QLabel* lblBiaya;
    QLabel* lblKg;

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
    // One box of the entry and the field it shows and stores: a text box,
    // the service-type box or the receipt date.
    struct EntryBox {
        shipment::Field field;
        QLineEdit* text = nullptr;
        QComboBox* service = nullptr;
        forms::DatePicker* date = nullptr;
    };

    // The looked-up shipment: the row that a found lookup or the save left
    // current, kept as its place in rscmdData with its values as read. "&Ubah",
    // "&Update" and "&Hapus" act on it alone, whatever moved the cursor since
    // (a grid click, the arrow keys): they return to that place, and refuse
    // when the row there no longer holds what was read.
    struct LookedUp {
        std::size_t place;
        std::vector<dataaccess::Value> read;
    };

    // Runs one step that may fail (the store, a conversion); a failure is
    // shown with its own text, and false tells the handler to go no further.
    template <class Step>
    static bool attempt(Step&& step) {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            forms::ReportError(e);
            return false;
        }
    }

    // The window built panel by panel: the panels and captions first, so that
    // the controls made after them stand in front; then each panel's places.
    void makePanels();
    void makeCaptions();
    void makeControls();
    void placeHeaderBand();
    void placeAddressPanel(int left, int panelWidth, QLabel* heading,
                           std::initializer_list<std::pair<QLabel*, QLineEdit*>> rows);
    void placeParcelPanel();
    void placeButtonPanel();
    void placeGrid();
    void connectHandlers();

    dataaccess::Recordset& rscmdData();
    dataaccess::Recordset& rscmdPp8();

    static QString boxText(const EntryBox& box);
    static dataaccess::Value boxValue(const EntryBox& box);
    // Puts a stored value into its box; throws when it cannot be shown there.
    static void fillBox(const EntryBox& box, const dataaccess::Value& v);

    // The current data row becomes the looked-up shipment, and the boxes'
    // texts the ones a later "&Update" compares with.
    void rememberShipment();
    void rememberFilled();
    // The cursor back on the looked-up row, which must still hold its number
    // and, in the given fields, the values read; else RowChanged.
    dataaccess::Recordset& returnToShipment(const std::vector<int>& fields, const std::string& notDone);
    // The boxes the clerk changed since they were filled, into the looked-up
    // row, then its update; a refused write leaves the row as it was.
    void writeChangedBoxes();

    // Ends a new-shipment entry that is under way; a bag row begun in it for
    // a shipment that was not stored is removed.
    void endNewEntry();
    void dropBagRow(std::size_t place, const QString& number);
    // Writes the due bag row with the bag number 0, beginning it again where
    // the row begun is gone (the file let go meanwhile); gives its place.
    std::size_t writeDueBagRow();
    // The stored shipment's bag row: begun where it is not, given the bag
    // number 0 and written; then the hand-over to the bag window.
    // A retried bag row's shipment is still in the file; else the due row
    // is given up with a message.
    bool dueShipmentInFile();
    void completeSave();
    // A new pp8 row carrying the number in txtNo; its place on rscmdPp8.
    std::optional<std::size_t> beginBagRow();

    std::vector<EntryBox> entryBoxes_;  // positions 1 to 17, in order
    std::optional<LookedUp> shipment_;
    std::vector<QString> filled_;  // each box's text when it was filled

    bool newEntry_ = false;
    bool bagBegun_ = false;
    // Place of the bag row begun in this entry on rscmdPp8, and the number it
    // carries: the bag window may move the cursor off it before the save,
    // which must still complete it.
    std::optional<std::size_t> bagPlace_;
    QString bagNumber_;
    // A shipment stored by the save whose bag row is not yet written, and the
    // place of the row begun for it: it stays due, whatever the clerk does
    // meanwhile, until "&Simpan" writes it.
    struct DueBag {
        QString number;
        std::optional<std::size_t> place;
    };
    std::optional<DueBag> bagDue_;
};
