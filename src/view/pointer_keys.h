// The keys by which the view's state names what the pointer is over or holds (the hover and
// press keys of view/view_state.h); kNoKey names nothing. Each kind of element has its own
// range of values, so one key never names two elements:
//
//   rowKey(k)            the rest of continuation row k of the page, right of its label cell
//                        (editor layout)
//   rowLabelKey(k)       the label cell of row k; in the viewer the whole row
//   auctionKey(r, s)     the auction call at round r, seat s
//   columnButtonKey(i)   column button i (0..3) of the card panel
//   rowButtonKey(i)      row button i (left to right) of the card panel
#pragma once

constexpr int kNoKey = -1;

constexpr int kRowLabelKeyBase = 1000;
constexpr int rowKey(int row) {
    return row;
}
constexpr int rowLabelKey(int row) {
    return kRowLabelKeyBase + row;
}
constexpr bool isRowLabelKey(int key) {
    return key >= kRowLabelKeyBase;
}
// The page row that a row key names, either key of it; -1 for kNoKey.
constexpr int rowOfKey(int key) {
    return key < 0 ? -1 : isRowLabelKey(key) ? key - kRowLabelKeyBase : key;
}

constexpr int kSeatsPerRoundKey = 100;
constexpr int auctionKey(int round, int seat) {
    return round * kSeatsPerRoundKey + seat;
}
constexpr int roundOfKey(int key) {
    return key / kSeatsPerRoundKey;
}
constexpr int seatOfKey(int key) {
    return key % kSeatsPerRoundKey;
}

constexpr int kFirstRowButtonKey = 10;
constexpr int columnButtonKey(int i) {
    return i;
}
constexpr int rowButtonKey(int i) {
    return kFirstRowButtonKey + i;
}
constexpr bool isRowButtonKey(int key) {
    return key >= kFirstRowButtonKey;
}
// The index of a row button among the row buttons.
constexpr int rowButtonOfKey(int key) {
    return key - kFirstRowButtonKey;
}
