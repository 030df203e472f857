#pragma once

// The main window: the seventeen entry fields, the twelve result labels, the
// Calculate and Exit buttons, their captions and the circuit picture.

#include "ui/widgets/TBevel.h"
#include "ui/widgets/TBitBtn.h"
#include "ui/widgets/TEdit.h"
#include "ui/widgets/TForm.h"
#include "ui/widgets/TImage.h"
#include "ui/widgets/TLabel.h"
#include "ui/widgets/TNotice.h"
#include "ui/widgets/TStaticText.h"

#include <array>

class QObject;

class TForm1 : public TForm {
    Q_OBJECT
public:
    // Builds all 63 controls as children of the window, each also named by
    // its objectName. The notice for screen readers is made only when one
    // is listening as the first results arrive.
    explicit TForm1(QWidget* parent = nullptr);

    // Controls in the order of declaration of the window's description.
    TImage* Image1;
    TStaticText* StaticText1;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25;
    TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11,
        *Edit12, *Edit13, *Edit14, *Edit15;
    TLabel *Label26, *Label27;
    TLabel *L1, *L2, *L3, *L4, *L5, *L6, *L7, *L8, *L9, *L10, *L11, *L12;
    TEdit *Edit16, *Edit17;
    TBitBtn *BitBtn1, *BitBtn2;
    TLabel *Label28, *Label29;
    TBevel* Bevel1;

    // Calculate: reads Edit1..Edit17, computes, writes L1..L12 (all or none).
    void BitBtn1Click(QObject* Sender);
    // Exit: asks the application to terminate.
    void BitBtn2Click(QObject* Sender);

    // Tells a screen reader, when one is listening, resultsMessage().
    void announceResults();
    // That L1..L12 show new results, and their values with their units, in
    // order.
    QString resultsMessage() const;

    // Edit1..Edit17 and L1..L12, in the order of the inputs and results.
    const std::array<TEdit*, 17>& entryFields() const { return entries_; }
    const std::array<TLabel*, 12>& resultLabels() const { return results_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::array<TEdit*, 17> entries_{};
    std::array<TLabel*, 12> results_{};
    // Made at the first announcement.
    TNotice* notice_ = nullptr;
};

// The one main window, null while there is none.
extern TForm1* Form1;
