#include "console/presenter.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "console/cursor_moves.h"
#include "console/escape_sequences.h"

namespace {

// The UTF-8 bytes of every cell's glyph, taken once from the code page table
// and padded, so that a glyph is copied as four bytes and its length added.
struct GlyphBytes {
  char bytes[256][4];
  uint8_t length[256];
};

const GlyphBytes& Glyphs() {
  static const GlyphBytes glyphs = [] {
    GlyphBytes g{};
    for (int b = 0; b < 256; ++b) {
      std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(b));
      std::memcpy(g.bytes[b], glyph.data(), glyph.size());
      g.length[b] = static_cast<uint8_t>(glyph.size());
    }
    return g;
  }();
  return glyphs;
}

// Appends the glyphs of target columns from..to-1, which take `bytes` bytes.
void AppendGlyphs(std::string& out, const uint8_t* target, int from, int to, int bytes) {
  const GlyphBytes& glyphs = Glyphs();
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(bytes) + 3);
  char* p = out.data() + at;
  for (int c = from; c < to; ++c) {
    const uint8_t b = target[c - 1];
    std::memcpy(p, glyphs.bytes[b], 4);
    p += glyphs.length[b];
  }
  out.resize(at + static_cast<size_t>(bytes));
}

// The cursor once column c of row r is written: past it, or held in column 80.
Cursor After(int r, int c) {
  return c < ScreenColumns ? Cursor{r, c + 1, false} : Cursor{r, ScreenColumns, true};
}

// The cheapest way from `from` to column q of row r: a move, or a move to a
// column up to 8 before q and the target's glyphs from there written again,
// where that is shorter. Returns its cost; *start is where the glyphs start
// (q for none). bytesTo[c] holds the glyph bytes of target columns 1..c.
int SearchReach(const Cursor& from, int r, int q, const int* bytesTo, int* start);

// No move to the right on a row is shorter than this.
constexpr int ShortestMoveRight = std::min(RelativeMoveLength(1), CursorPositionLength(1, 2));

int ReachCost(const Cursor& from, int r, int q, const int* bytesTo, int* start) {
  *start = q;
  if (from.row == r && from.column == q) return 0;
  // A short gap on the cursor's row is bridged by its glyphs: a move to the
  // right costs more, and one to the left must write those glyphs too.
  if (from.row == r && from.column < q && q - from.column <= 8) {
    int through = bytesTo[q - 1] - bytesTo[from.column - 1];
    if (through < ShortestMoveRight) {
      *start = from.column;
      return through;
    }
  }
  return SearchReach(from, r, q, bytesTo, start);
}

int SearchReach(const Cursor& from, int r, int q, const int* bytesTo, int* start) {
  int bestCost = Move(nullptr, from, r, q);
  for (int a = std::max(1, q - 8); a < q; ++a) {
    int through = bytesTo[q - 1] - bytesTo[a - 1];
    if (through >= bestCost) continue;
    bool here = from.row == r && from.column == a;
    int total = (here ? 0 : Move(nullptr, from, r, a)) + through;
    if (total < bestCost) bestCost = total, *start = a;
  }
  return bestCost;
}

// Rows compared eight bytes at a time.
constexpr int RowWords = ScreenColumns / 8;
static_assert(ScreenColumns % 8 == 0, "a row is whole words");

uint64_t Word(const uint8_t* row, int w) {
  uint64_t word;
  std::memcpy(&word, row + 8 * w, 8);
  return word;
}

bool SameRow(const uint8_t* a, const uint8_t* b) {
  uint64_t differ = 0;
  for (int w = 0; w < RowWords; ++w) differ |= Word(a, w) ^ Word(b, w);
  return differ == 0;
}

// What a target row costs to write, whatever the terminal shows: kept for
// each row of the view while its target stays the same.
struct TargetRow {
  bool made = false;
  uint8_t cells[ScreenColumns];
  int bytesTo[ScreenColumns + 1];          // glyph bytes of columns 1..c
  int filled[ScreenColumns];               // the non-blank columns, left to right
  int filledCount;
  int filledBytes;                         // the glyph bytes of those
  // The non-blank cells written left to right, as after an erase: made when
  // first needed.
  bool chained;
  int chainRest[ScreenColumns];   // the cost of those after filled[i], once it is written
  int chainStart[ScreenColumns];  // where the reach of filled[i] from the one before starts writing
  int Width(int c) const { return bytesTo[c] - bytesTo[c - 1]; }
};

void MakeTargetRow(TargetRow& row, const uint8_t* target) {
  const GlyphBytes& glyphs = Glyphs();
  std::memcpy(row.cells, target, ScreenColumns);
  int count = 0, bytes = 0, filledBytes = 0;
  row.bytesTo[0] = 0;
  for (int c = 1; c <= ScreenColumns; ++c) {
    const int width = glyphs.length[target[c - 1]];
    row.bytesTo[c] = bytes += width;
    if (IsBlank(target[c - 1])) continue;
    row.filled[count++] = c;
    filledBytes += width;
  }
  row.filledCount = count;
  row.filledBytes = filledBytes;
  row.chained = false;
  row.made = true;
}

void MakeChain(TargetRow& row, int r) {
  const int n = row.filledCount;
  if (n > 0) row.chainRest[n - 1] = 0;
  for (int i = n - 2; i >= 0; --i) {
    const int q = row.filled[i + 1];
    int reach = 0;
    row.chainStart[i + 1] = q;
    if (q != row.filled[i] + 1)
      reach = ReachCost(After(r, row.filled[i]), r, q, row.bytesTo, &row.chainStart[i + 1]);
    row.chainRest[i] = reach + row.Width(q) + row.chainRest[i + 1];
  }
  row.chained = true;
}

// One way to send a row: the column reached first, the bytes from there on,
// the erase point (0 for none) and how many changed cells go before it.
struct RowWay {
  int order;       // among the ways the row may take: of equal costs the earlier is taken
  int first;
  int rest;
  int eraseAt;
  int before;      // all of them when there is no erase
  Cursor end;      // where the cursor ends
  bool heldEnd;    // ends where it erased, in column 80: held there when the cursor came held
};

// A blank stretch starts at most in every other column: 40 erase points and
// the way without one.
struct RowWays {
  int count;
  RowWay way[ScreenColumns / 2 + 1];
};

// One row of the view in this frame, against what the terminal shows.
struct FrameRow {
  bool identical;    // shows its target byte for byte
  bool changed;      // some cell is to show another glyph
  int lastBlanking;  // the last column whose glyph turns blank, 0 for none
  int changedCols[ScreenColumns];
  int changedCount;
  int writeCost[ScreenColumns + 1];  // writing changed cells 1..k once the first is reached
  int changedStart[ScreenColumns];   // where the reach of changed cell j from the one before starts
  bool waysMade[2];
  RowWays ways[2];  // without an erase of the screen, and with one
};

// Lists the changed cells of a row that does not show its target byte for
// byte, and the cost of writing them left to right.
void ScanRow(FrameRow& row, const TargetRow& target, const uint8_t* old, int r) {
  int m = 0, lastBlanking = 0;
  for (int w = 0; w < RowWords; ++w) {
    if (Word(old, w) == Word(target.cells, w)) continue;
    for (int c = 8 * w + 1; c <= 8 * w + 8; ++c) {
      const uint8_t was = old[c - 1], is = target.cells[c - 1];
      if (SameGlyph(was, is)) continue;
      row.changedCols[m++] = c;
      if (IsBlank(is)) lastBlanking = c;
    }
  }
  row.changedCount = m;
  row.changed = m > 0;
  row.lastBlanking = lastBlanking;
  if (m == 0) return;
  row.writeCost[1] = target.Width(row.changedCols[0]);
  for (int j = 1; j < m; ++j) {
    const int q = row.changedCols[j], p = row.changedCols[j - 1] + 1;
    int reach = 0;
    row.changedStart[j] = q;
    if (q != p) reach = ReachCost(After(r, p - 1), r, q, target.bytesTo, &row.changedStart[j]);
    row.writeCost[j + 1] = row.writeCost[j] + reach + target.Width(q);
  }
}

// The ways a row may be sent: its changed cells alone (unless the screen is
// to be erased from it), or with an erase of the rest of the row (of the
// screen) at the start of a blank stretch of the target, where a glyph from
// there on turns blank (anywhere for the screen). Each is costed from the
// cells' widths; a way that no cursor could make the cheapest is left out.
void MakeWays(RowWays& ways, const FrameRow& row, TargetRow& target, int r, bool screenEnd) {
  ways.count = 0;
  // A way whose bytes from its first column on come to bound or more is never
  // taken: an earlier way costs at most bound from any cursor.
  int bound = 1 << 30;
  auto add = [&](const RowWay& way) {
    bound = std::min(bound, way.rest + CursorPositionLength(r, way.first));
    // Ways that reach the same column first differ by their rest alone.
    for (int i = 0; i < ways.count; ++i) {
      if (ways.way[i].first != way.first) continue;
      if (way.rest < ways.way[i].rest) ways.way[i] = way;
      return;
    }
    ways.way[ways.count++] = way;
  };
  const int m = row.changedCount;
  if (!screenEnd)
    add({0, row.changedCols[0], row.writeCost[m], 0, m, After(r, row.changedCols[m - 1]), false});
  const int erase = static_cast<int>(screenEnd ? EraseToScreenEnd.size() : EraseToLineEnd.size());
  const int lastAt = screenEnd ? ScreenColumns : row.lastBlanking;
  const uint8_t* cells = target.cells;
  int before = 0, order = 1;
  int i = 0, filledBefore = 0;  // the non-blank cells before column e, and their bytes
  for (int e = 1; e <= lastAt; ++e) {
    if (!IsBlank(cells[e - 1]) || (e > 1 && IsBlank(cells[e - 2]))) continue;
    const int o = order++;
    while (before < m && row.changedCols[before] < e) ++before;
    for (; i < target.filledCount && target.filled[i] < e; ++i)
      filledBefore += target.Width(target.filled[i]);
    // Every non-blank cell after the erase is written.
    if ((before ? row.writeCost[before] : 0) + erase + target.filledBytes - filledBefore >= bound) continue;
    RowWay way{o, before ? row.changedCols[0] : e, erase, e, before, {r, e, false}, false};
    int start;
    if (before) {
      const Cursor after = After(r, row.changedCols[before - 1]);
      way.rest += row.writeCost[before] + ReachCost(after, r, e, target.bytesTo, &start);
    }
    if (i < target.filledCount) {
      if (!target.chained) MakeChain(target, r);
      int q = target.filled[i];
      way.rest += ReachCost(Cursor{r, e, false}, r, q, target.bytesTo, &start);
      way.rest += target.Width(q) + target.chainRest[i];
      way.end = After(r, target.filled[target.filledCount - 1]);
    } else {
      way.heldEnd = before == 0 && e == ScreenColumns;
    }
    add(way);
  }
}

struct Chosen {
  int cost = -1;  // -1: the row has no way (no place for a required erase)
  const RowWay* way = nullptr;
  int start = 0;  // where the first reach starts writing
  Cursor end;
};

// The cheapest of the ways from the cursor.
Chosen Choose(const RowWays& ways, const Cursor& from, int r, const int* bytesTo) {
  Chosen best;
  for (int i = 0; i < ways.count; ++i) {
    const RowWay& way = ways.way[i];
    int start;
    int cost = ReachCost(from, r, way.first, bytesTo, &start) + way.rest;
    if (!best.way || cost < best.cost || (cost == best.cost && way.order < best.way->order))
      best = {cost, &way, start, way.end};
  }
  if (best.way && best.way->heldEnd) best.end.pinned = from.pinned && best.start == ScreenColumns;
  return best;
}

// Appends a row's bytes: moves as they were costed, and the glyphs between
// moves in one piece.
struct RowWriter {
  std::string& out;
  Cursor& cursor;
  int r;
  const TargetRow& target;
  int pendingFrom = 0, pendingTo = 0;  // glyphs of columns pendingFrom..pendingTo-1 not yet appended

  void Flush() {
    if (pendingFrom < pendingTo)
      AppendGlyphs(out, target.cells, pendingFrom, pendingTo,
                   target.bytesTo[pendingTo - 1] - target.bytesTo[pendingFrom - 1]);
    pendingFrom = pendingTo = 0;
  }
  void Glyphs(int from, int to) {
    if (from >= to) return;
    if (pendingFrom < pendingTo && pendingTo == from) {
      pendingTo = to;
      return;
    }
    Flush();
    pendingFrom = from, pendingTo = to;
  }
  // Reaches column q, writing the glyphs from `start` on (q: by a move alone).
  void Reach(int q, int start) {
    if (cursor.row == r && cursor.column == q) return;
    if (!(cursor.row == r && cursor.column == start)) {
      Flush();
      Move(&out, cursor, r, start);
    }
    Glyphs(start, q);
    // A column-80 cursor reached without a move may still hold a pending wrap.
    cursor = {r, q, cursor.pinned && q == ScreenColumns && start == q};
  }
  void Erase(std::string_view erase) {
    Flush();
    out += erase;
  }
  // Writes columns[from..to-1], columns[from] just reached, each later one
  // reached as starts[] says: glyphs from the cursor on run together, and
  // only a move breaks them.
  void Cells(const int* columns, const int* starts, int from, int to) {
    int last = columns[from];
    Glyphs(last, last + 1);
    for (int j = from + 1; j < to; ++j) {
      const int q = columns[j], start = starts[j];
      if (start != last + 1) {
        cursor = After(r, last);
        Flush();
        Move(&out, cursor, r, start);
        pendingFrom = start;
      }
      pendingTo = q + 1;
      last = q;
    }
    cursor = After(r, last);
  }
  // The non-blank cells from filled[i] on, filled[i] just reached.
  void Chain(int i) { Cells(target.filled, target.chainStart, i, target.filledCount); }
};

void SendWay(std::string& out, Cursor& cursor, int r, const Chosen& chosen, const FrameRow& row,
             const TargetRow& target, bool screenEnd) {
  const RowWay& way = *chosen.way;
  RowWriter writer{out, cursor, r, target};
  writer.Reach(way.first, chosen.start);
  if (way.before > 0) writer.Cells(row.changedCols, row.changedStart, 0, way.before);
  if (way.eraseAt) {
    int start;
    if (way.before > 0) {
      ReachCost(cursor, r, way.eraseAt, target.bytesTo, &start);
      writer.Reach(way.eraseAt, start);
    }
    writer.Erase(screenEnd ? EraseToScreenEnd : EraseToLineEnd);
    const int* filledEnd = target.filled + target.filledCount;
    int i = static_cast<int>(std::upper_bound(target.filled, filledEnd, way.eraseAt) - target.filled);
    if (i < target.filledCount) {
      ReachCost(cursor, r, target.filled[i], target.bytesTo, &start);
      writer.Reach(target.filled[i], start);
      writer.Chain(i);
    }
  }
  writer.Flush();
}

// A row on an erased screen: its non-blank cells left to right.
int ErasedRowCost(TargetRow& target, int r, const Cursor& from, int* start) {
  if (!target.chained) MakeChain(target, r);
  int q = target.filled[0];
  return ReachCost(from, r, q, target.bytesTo, start) + target.Width(q) + target.chainRest[0];
}

void SendErasedRow(std::string& out, Cursor& cursor, int r, const TargetRow& target, int start) {
  RowWriter writer{out, cursor, r, target};
  writer.Reach(target.filled[0], start);
  writer.Chain(0);
  writer.Flush();
}

struct Frame {
  TargetRow target[ScreenRows];  // kept between frames
  FrameRow row[ScreenRows];
  int rows = ScreenRows;
  int targetRow = 0, targetColumn = 0;  // the visible cursor, 0 when hidden
  int filledBelow[ScreenRows + 1];      // glyph bytes of the non-blank cells of rows t..
  bool blankingBelow[ScreenRows + 1];   // a glyph of rows t.. turns blank
  int nextFilled[ScreenRows + 1];       // the first row at t or below with a non-blank cell
  // The rows top down, each changed one sent its cheapest way: the cost
  // before row t and where the cursor then stands, for the plans that erase
  // the screen from within row t.
  int costBefore[ScreenRows];
  Cursor cursorBefore[ScreenRows];
  Chosen topDown[ScreenRows];  // each changed row's way top down
  // On an erased screen, the cost of the non-blank rows below row t, each
  // from where the one above left the cursor, and of the last move.
  bool chainMade[ScreenRows];
  int chainBelow[ScreenRows];

  const RowWays& Ways(int t, bool screenEnd) {
    FrameRow& r = row[t];
    if (!r.waysMade[screenEnd]) {
      MakeWays(r.ways[screenEnd], r, target[t], t + 1, screenEnd);
      r.waysMade[screenEnd] = true;
    }
    return r.ways[screenEnd];
  }
  int LastMove(const Cursor& cursor) const {
    if (!targetRow || (cursor.row == targetRow && cursor.column == targetColumn)) return 0;
    return Move(nullptr, cursor, targetRow, targetColumn);
  }
  int ChainBelow(int t) {
    if (!chainMade[t]) {
      Cursor end = After(t + 1, target[t].filled[target[t].filledCount - 1]);
      int u = nextFilled[t + 1], start;
      chainBelow[t] = u < rows ? ErasedRowCost(target[u], u + 1, end, &start) + ChainBelow(u) : LastMove(end);
      chainMade[t] = true;
    }
    return chainBelow[t];
  }
  // The non-blank rows from row t on, on an erased screen, and the last move.
  int ErasedFrom(int t, const Cursor& cursor) {
    int u = nextFilled[t], start;
    return u < rows ? ErasedRowCost(target[u], u + 1, cursor, &start) + ChainBelow(u) : LastMove(cursor);
  }
};

// The changed rows in the given order, each its cheapest way from where the
// one before left the cursor, then the last move; -1 past limit. Top down,
// the cost and cursor before each row of the view are kept.
int OrderCost(Frame& f, const int* order, int count, Cursor cursor, int limit, bool keepTopDown) {
  int cost = 0, kept = 0;
  for (int i = 0; i < count; ++i) {
    int t = order[i];
    if (keepTopDown)
      for (; kept <= t; ++kept) f.costBefore[kept] = cost, f.cursorBefore[kept] = cursor;
    Chosen chosen = Choose(f.Ways(t, false), cursor, t + 1, f.target[t].bytesTo);
    if (keepTopDown) f.topDown[t] = chosen;
    cost += chosen.cost;
    cursor = chosen.end;
    if (cost > limit) return -1;
  }
  if (keepTopDown)
    for (; kept < f.rows; ++kept) f.costBefore[kept] = cost, f.cursorBefore[kept] = cursor;
  cost += f.LastMove(cursor);
  return cost <= limit ? cost : -1;
}

// The screen erased from within row t on: the rows above top down, row t
// with the erase, the non-blank rows below.
int EraseWithinCost(Frame& f, int t, int limit) {
  int cost = f.costBefore[t];
  if (cost > limit) return -1;
  Chosen chosen = Choose(f.Ways(t, true), f.cursorBefore[t], t + 1, f.target[t].bytesTo);
  if (chosen.cost < 0) return -1;
  cost += chosen.cost;
  if (cost > limit) return -1;
  cost += f.ErasedFrom(t + 1, chosen.end);
  return cost <= limit ? cost : -1;
}

void SendErasedFrom(std::string& out, Frame& f, int t, Cursor& cursor) {
  for (int u = f.nextFilled[t]; u < f.rows; u = f.nextFilled[u + 1]) {
    int start;
    ErasedRowCost(f.target[u], u + 1, cursor, &start);
    SendErasedRow(out, cursor, u + 1, f.target[u], start);
  }
}

// A changed row its cheapest way from the cursor; the rows of a top-down
// order go as they were planned.
void SendChanged(std::string& out, Frame& f, int t, Cursor& cursor, bool screenEnd, bool topDown) {
  Chosen chosen = topDown ? f.topDown[t] : Choose(f.Ways(t, screenEnd), cursor, t + 1, f.target[t].bytesTo);
  SendWay(out, cursor, t + 1, chosen, f.row[t], f.target[t], screenEnd);
}

}  // namespace

void ForgetFrame(ShownFrame& shown) {
  shown.known = false;
  shown.row = shown.column = 0;
  shown.pinned = false;
}

void SetFrameCleared(ShownFrame& shown) {
  for (auto& row : shown.cells) row.fill(' ');
  shown.known = true;
  shown.row = shown.column = 1;
  shown.pinned = false;
}

void AppendCursorShown(std::string& out, ShownFrame& shown) {
  if (!shown.cursorVisible) out += CursorOn;
  shown.cursorVisible = true;
}

void AppendFrame(std::string& out, ShownFrame& shown, const Screen& model, FrameView view) {
  view.rows = std::clamp(view.rows, 1, ScreenRows);
  view.firstRow = std::clamp(view.firstRow, 1, ScreenRows - view.rows + 1);
  if (!model.cursorVisible && shown.cursorVisible) {
    out += CursorOff;  // before drawing, so it does not wander visibly
    shown.cursorVisible = false;
  }
  if (!shown.known) {
    out += CursorHome;
    out += EraseScreen;
    SetFrameCleared(shown);
  }
  static thread_local Frame f;  // large: kept between frames, not on the stack
  const int rows = view.rows;
  f.rows = rows;
  f.targetRow = f.targetColumn = 0;
  if (model.cursorVisible) {
    f.targetRow = std::clamp(model.row - view.firstRow + 1, 1, view.rows);
    f.targetColumn = std::min(model.column, ScreenColumns);
  }
  bool anyChange = false;
  f.filledBelow[rows] = 0;
  f.blankingBelow[rows] = false;
  f.nextFilled[rows] = rows;
  for (int t = rows - 1; t >= 0; --t) {
    const uint8_t* target = model.cells[view.firstRow - 1 + t].data();
    const uint8_t* old = shown.cells[t].data();
    TargetRow& targetRow = f.target[t];
    FrameRow& row = f.row[t];
    if (!targetRow.made || !SameRow(targetRow.cells, target)) MakeTargetRow(targetRow, target);
    row.waysMade[0] = row.waysMade[1] = false;
    f.chainMade[t] = false;
    // A row showing its target byte for byte neither changes nor blanks.
    row.identical = SameRow(old, target);
    if (!row.identical) {
      ScanRow(row, targetRow, old, t + 1);
    } else {
      row.changed = false;
      row.changedCount = row.lastBlanking = 0;
    }
    f.filledBelow[t] = f.filledBelow[t + 1] + targetRow.filledBytes;
    f.blankingBelow[t] = f.blankingBelow[t + 1] || row.lastBlanking;
    f.nextFilled[t] = targetRow.filledCount ? t : f.nextFilled[t + 1];
    anyChange = anyChange || row.changed;
  }
  const Cursor start{shown.row, shown.column, shown.pinned};

  // The plans tried: rows top down, bottom up, or outward from the cursor's
  // row either way first; the screen erased first, or from within a row on.
  // Of equal costs the earlier plan is taken.
  // The changed rows in each order.
  int topDown[ScreenRows], bottomUp[ScreenRows], outward[2][ScreenRows];
  int changedRows = 0;
  for (int t = 0; t < rows; ++t)
    if (f.row[t].changed) topDown[changedRows++] = t;
  for (int i = 0; i < changedRows; ++i) bottomUp[i] = topDown[changedRows - 1 - i];
  enum Kind { TopDown, BottomUp, OutwardDown, OutwardUp, EraseFirst, EraseWithin };
  Kind plans[5];
  int planCount = 0;
  plans[planCount++] = TopDown;
  const int here = std::clamp(start.row, 1, rows) - 1;
  if (anyChange) {
    plans[planCount++] = BottomUp;
    // Outward only when rows change on both sides of the cursor's row.
    const int above = static_cast<int>(std::lower_bound(topDown, topDown + changedRows, here) - topDown);
    if (above > 0 && above < changedRows) {
      // From the cursor's row down, then up; or from it up, then down.
      int n = 0;
      for (int i = above; i < changedRows; ++i) outward[0][n++] = topDown[i];
      for (int i = above - 1; i >= 0; --i) outward[0][n++] = topDown[i];
      const int upTo = above < changedRows && topDown[above] == here ? above + 1 : above;
      n = 0;
      for (int i = upTo - 1; i >= 0; --i) outward[1][n++] = topDown[i];
      for (int i = upTo; i < changedRows; ++i) outward[1][n++] = topDown[i];
      plans[planCount++] = OutwardDown;
      plans[planCount++] = OutwardUp;
    }
    plans[planCount++] = EraseFirst;
  }
  // Then, when anything changed, top down with the screen erased from within
  // row t on, for each t, where not ruled out beforehand.
  const int lastPlan = anyChange ? planCount + rows : planCount;
  int best = -1, bestPlan = 0;
  for (int i = 0; i < lastPlan; ++i) {
    const Kind kind = i < planCount ? plans[i] : EraseWithin;
    const int eraseRow = i < planCount ? 0 : i - planCount + 1;
    // Every non-blank cell after an erase of the screen is written again.
    int erasedFrom = kind == EraseFirst ? 0 : eraseRow ? eraseRow : rows;
    if (best >= 0 && f.filledBelow[erasedFrom] >= best) continue;
    if (erasedFrom < rows && !f.blankingBelow[erasedFrom ? erasedFrom - 1 : 0]) continue;
    const int limit = best < 0 ? 1 << 30 : best - 1;
    int cost = -1;
    switch (kind) {
      case TopDown: cost = OrderCost(f, topDown, changedRows, start, limit, true); break;
      case BottomUp: cost = OrderCost(f, bottomUp, changedRows, start, limit, false); break;
      case OutwardDown: cost = OrderCost(f, outward[0], changedRows, start, limit, false); break;
      case OutwardUp: cost = OrderCost(f, outward[1], changedRows, start, limit, false); break;
      case EraseFirst: {
        cost = static_cast<int>(EraseScreen.size()) + f.ErasedFrom(0, start);
        if (cost > limit) cost = -1;
        break;
      }
      case EraseWithin: cost = EraseWithinCost(f, eraseRow - 1, limit); break;
    }
    if (cost >= 0) best = cost, bestPlan = i;
  }

  Cursor cursor = start;
  const Kind kind = bestPlan < planCount ? plans[bestPlan] : EraseWithin;
  const int* order = kind == BottomUp      ? bottomUp
                     : kind == OutwardDown ? outward[0]
                     : kind == OutwardUp   ? outward[1]
                                           : topDown;
  if (kind == EraseFirst) {
    out += EraseScreen;
    SendErasedFrom(out, f, 0, cursor);
  } else {
    const int eraseAt = kind == EraseWithin ? bestPlan - planCount : rows;  // the row erasing the screen
    const bool planned = order == topDown;
    for (int i = 0; i < changedRows && order[i] < eraseAt; ++i)
      SendChanged(out, f, order[i], cursor, false, planned);
    if (eraseAt < rows) {
      SendChanged(out, f, eraseAt, cursor, true, false);
      SendErasedFrom(out, f, eraseAt + 1, cursor);
    }
  }
  if (f.targetRow && (cursor.row != f.targetRow || cursor.column != f.targetColumn)) {
    Move(&out, cursor, f.targetRow, f.targetColumn);
    cursor = {f.targetRow, f.targetColumn, cursor.pinned && f.targetColumn == ScreenColumns};
  }
  for (int t = 0; t < rows; ++t)
    if (!f.row[t].identical)
      std::memcpy(shown.cells[t].data(), model.cells[view.firstRow - 1 + t].data(), ScreenColumns);
  shown.row = cursor.row;
  shown.column = cursor.column;
  shown.pinned = cursor.pinned;
  if (model.cursorVisible) AppendCursorShown(out, shown);
}

void AppendSmallWindowNotice(std::string& out, ShownFrame& shown) {
  static const char* const Lines[] = {"Ikkuna on liian pieni:", "tarvitaan 80 x 24 merkki\xc3\xa4.",
                                      "Suurenna ikkunaa."};
  out += CursorOff;
  out += CursorHome;
  out += EraseScreen;
  int row = 1;
  for (const char* line : Lines) {
    AppendCursorPosition(out, row++, 1);
    out += line;
  }
  ForgetFrame(shown);
  shown.cursorVisible = false;
}

void AppendCroppedFrame(std::string& out, const Screen& model, int rows, int columns) {
  rows = std::min(rows, ScreenRows);
  columns = std::min(columns, ScreenColumns);
  out += CursorOff;
  out += CursorHome;
  out += EraseScreen;
  for (int r = 1; r <= rows; ++r) {
    int last = columns;
    while (last > 0 && (model.At(r, last) == ' ' || model.At(r, last) == 0)) --last;
    if (last == 0) continue;
    AppendCursorPosition(out, r, 1);
    for (int c = 1; c <= last; ++c) out += Cp437Glyph(model.At(r, c));
  }
  AppendCursorPosition(out, std::min(model.row, rows), std::min(model.column, columns));
  out += CursorOn;
}
