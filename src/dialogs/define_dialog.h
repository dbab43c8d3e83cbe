// The Define dialog (template DESCRIBEBID), in which the meaning of a call is written down: its
// disposition, the lengths it promises, whether it is artificial, the final contracts that
// remain possible, a qualifier that tells variants apart and a free description. For the
// root it edits the system's name and summary. Its Next buttons walk through the bids of one
// position in rank order; its Up buttons step back in the auction.
//
// The logic is here as plain functions over a DialogWindow; the Qt part (dialogs/qt) only
// paints the auction band above the controls.
#pragma once

struct CallNode;
class DialogWindow;

constexpr const char* kDefineTemplate = "DESCRIBEBID";

// Controls of DESCRIBEBID.
constexpr int kDefineDescription = 1000; // multi-line edit
constexpr int kDefineDisposition = 1001; // list: the 15 dispositions
constexpr int kDefineMinLength = 1002;   // list: "0" to "8"
constexpr int kDefineMaxLength = 1003;   // list: "0" to "7", "Any"
constexpr int kDefineDispositionLabel = 1004;
constexpr int kDefineMinLengthLabel = 1005;
constexpr int kDefineMaxLengthLabel = 1006;
constexpr int kDefineDescriptionLabel = 1007; // "Description", "Summary" for the root
constexpr int kDefineOutcomes = 1008;         // multiple-selection list
constexpr int kDefineQualifierLabel = 1009;   // "Qualify", "Name" for the root
constexpr int kDefineQualifier = 1010;        // single-line edit
constexpr int kDefineOkUp = 1011;
constexpr int kDefineArtificial = 1012; // check box
constexpr int kDefineOutcomesLabel = 1013;
constexpr int kDefineCancelUp = 1014;
constexpr int kDefineCancelNext = 1015;
constexpr int kDefineOkNext = 1016;
constexpr int kDefineOk = 1;
constexpr int kDefineCancel = 2;
constexpr int kDefineHelp = 9;

// Every control of the template, in its order; the auction band moves all of them down.
constexpr int kDefineControls[] = {
    kDefineDispositionLabel,
    kDefineDisposition,
    kDefineMinLengthLabel,
    kDefineMinLength,
    kDefineMaxLengthLabel,
    kDefineMaxLength,
    kDefineOutcomesLabel,
    kDefineOutcomes,
    kDefineArtificial,
    kDefineDescriptionLabel,
    kDefineDescription,
    kDefineQualifierLabel,
    kDefineQualifier,
    kDefineOk,
    kDefineOkUp,
    kDefineOkNext,
    kDefineCancel,
    kDefineCancelUp,
    kDefineCancelNext,
    kDefineHelp,
};

// The line drawn in the band when the root is defined.
constexpr const char* kDefineRootPrompt = "Enter a name for and summary of your bidding system:";
// Shown when OK is pressed with a qualifier that holds "}"; the dialog stays open.
constexpr const char* kQualifierBraceMessage =
    "A qualifier cannot contain \"}\": in the system file it ends the qualifier. Please remove it.";

// Runs the dialog for `node` and, after OK & Next or Cancel & Next, for the bids that follow
// it in rank order, creating the ones that do not exist. The Define command calls it with
// editor.current.
void defineCall(CallNode* node);

// Height of the auction band above the controls: 22 pixels a round of editor.defineNode,
// and 30 more.
int defineBandHeight();

// Dialog initialisation: places the window at the remembered position, grows it by the band,
// moves the controls below the band, fills the lists and the limits, then fillDefineDialog.
void initDefineDialog(DialogWindow& dialog);
// Puts the node's definition into the controls and enables each control as the node allows.
void fillDefineDialog(DialogWindow& dialog, CallNode* node);
// The dialog's buttons and list notifications while it is open.
void onDefineCommand(DialogWindow& dialog, int control, int notification);
// Takes the controls' content into the tree: into `node`, into another variant of the same
// call whose qualifier matches, or into a new variant.
void applyDefinition(DialogWindow& dialog, CallNode* node);
// The dialog goes: its position is remembered for the next one.
void onDefineDialogDestroyed(DialogWindow& dialog);
