// A lower bound on the bytes that turn one terminal screen into another, for
// the screen-change benchmark. It is computed apart from the presenter, from
// the terminal's rules alone, so the presenter's bytes can be held against it.
//
// The strings bounded are any made of: UTF-8 glyphs (1 to 3 bytes; a glyph
// writes the cell and moves the cursor right, staying in column 80), BS, CR,
// LF, ESC M, ESC [ n A/B/C/D, ESC [ r ; c H, ESC [ 0/1/2 K, ESC [ 0/1/2 J and
// the show / hide cursor sequences, that never scroll (no LF on the last
// row, no ESC M on the first) and leave the screen and the cursor as wanted.
//
// Why it is a lower bound:
//  1. Nodes. A cell whose glyph changes, and whose new glyph is not a blank,
//     must be written at the end. Maximal runs of such cells in a row are
//     nodes: entered at the run's first cell, left after its last. Runs of
//     cells that turn blank are written (as the others, at least one byte a
//     cell) or erased. A row either has no line erase, and all its blank
//     runs are written nodes, or has one, and no blank run nodes. The row's
//     unchanged glyphs lie in columns first..after-1. A line erase that
//     blanks none of them (ESC [ K from `after` on, ESC [ 1 K before
//     `first`) is a node of 3 bytes at the column where it is issued, one
//     kind per such column. One that blanks some blanks the last of them
//     (ESC [ K before it, ESC [ 2 K) or the first (ESC [ 1 K on or after
//     it), which must then be written again: an erase node of 3 bytes at
//     any column, and a node writing that glyph, of two kinds. With one
//     blank run, its node has the written kind and the kinds of an erase
//     that blanks no glyph. These ways are enumerated for as many rows as
//     keep them to 256 combinations; in the rows past those, and at a
//     screen erase's edge, the longest run is a node that is written or
//     stands for the erase (3 bytes, entered and left anywhere in the row),
//     and the others may be left out (if the longest is written, an erase
//     covering the others costs bytes left uncounted). In a row at the
//     edge of a screen erase every blank run may be left out. Rows wholly
//     covered by a screen erase must get all their non-blank cells written
//     again: those cells are nodes instead. The visible cursor's place is
//     the last node.
//  2. Moves. Between two nodes the string costs at least d, the exact
//     shortest distance over the move sequences and over glyphs counted as
//     one-byte moves to the right: vertical and horizontal relative moves
//     act independently, and a full position can only usefully come first,
//     so d is the smaller of the two shortest one-dimensional paths added up
//     and the cheapest full position followed by them (tables built by
//     shortest paths over every row and column).
//  3. Order. The string visits the nodes in some order starting at the
//     cursor; its cost is at least the sum, over that path, of d plus each
//     node's own bytes, half of them put on the edge in and half on the edge
//     out (each edge taking the node's cheapest kind). Any path is an
//     assignment of a distinct predecessor to every node, so the cheapest
//     assignment (Hungarian method) bounds every path; cycles in it are
//     broken by branching, each branch forbidding one of a cycle's edges.
//     Writes visited in pieces, cells erased and written again and cells
//     written twice only add bytes, by the triangle inequality of d.
//     The path is also a tree hanging from the start, so the cheapest such
//     tree (Chu-Liu/Edmonds) bounds it too; the bound takes the larger of
//     the two, as each is sound and the two relax different things (the
//     assignment allows cycles, the tree allows branches). Both let a node
//     be entered in one kind and left in another (an erase entered at one
//     column and left at another); a path uses one kind of each node, so
//     the bound may split a node's kinds in two and take the lesser of the
//     two bounds, branching on until a budget is spent.
//  4. Cases. Screen erases are enumerated by the rows they cover wholly from
//     the top (ESC [ 1 J, 4 bytes) and from the bottom (ESC [ J, 3 bytes),
//     each a node anywhere in its edge row, where it must be issued; with
//     equal edges, ESC [ 2 J (4 bytes, issued anywhere). The bound is the
//     least over all cases; a case whose glyphs and erases alone reach the
//     best so far is skipped.
#ifndef SEIKKAILU_BENCH_SCREEN_BYTES_H_
#define SEIKKAILU_BENCH_SCREEN_BYTES_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace bound {

using Cells = std::array<std::array<uint8_t, ScreenColumns>, ScreenRows>;
constexpr double Infinite = 1e7;  // far above any frame, small enough to keep the sums exact

inline bool Blank(uint8_t b) { return b == ' ' || b == 0; }
inline bool Same(uint8_t a, uint8_t b) { return a == b || (Blank(a) && Blank(b)); }
inline int Width(uint8_t b) { return static_cast<int>(Cp437Glyph(b).size()); }
inline int CsiCost(int n) { return 3 + (n > 1 ? (n >= 10 ? 2 : 1) : 0); }
inline int PositionCost(int r, int c) {
  return 3 + (r != 1 ? (r >= 10 ? 2 : 1) : 0) + (c != 1 ? 1 + (c >= 10 ? 2 : 1) : 0);
}

// Shortest one-dimensional move costs, by Floyd-Warshall over single tokens.
struct Distances {
  int vertical[ScreenRows + 1][ScreenRows + 1];
  int horizontal[ScreenColumns + 1][ScreenColumns + 1];
  int positioned[ScreenRows + 1][ScreenColumns + 1];  // cheapest full position, then relative moves

  Distances() {
    auto floyd = [](auto& d, int n) {
      for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    };
    for (int i = 1; i <= ScreenRows; ++i)
      for (int j = 1; j <= ScreenRows; ++j) {
        int n = j - i;
        int cost = i == j ? 0 : n > 0 ? std::min(n == 1 ? 1 : 1 << 20, CsiCost(n)) : std::min(n == -1 ? 2 : 1 << 20, CsiCost(-n));
        vertical[i][j] = cost;
      }
    // ESC [ 99 A / B reach the first and last rows from anywhere.
    for (int i = 1; i <= ScreenRows; ++i) {
      vertical[i][1] = std::min(vertical[i][1], CsiCost(99));
      vertical[i][ScreenRows] = std::min(vertical[i][ScreenRows], CsiCost(99));
    }
    floyd(vertical, ScreenRows);
    for (int i = 1; i <= ScreenColumns; ++i)
      for (int j = 1; j <= ScreenColumns; ++j) {
        int n = j - i, cost = i == j ? 0 : n > 0 ? CsiCost(n) : CsiCost(-n);
        if (n == -1) cost = 1;         // BS
        if (n == 1) cost = 1;          // a glyph
        if (j == 1) cost = std::min(cost, 1);  // CR
        horizontal[i][j] = cost;
      }
    for (int i = 1; i <= ScreenColumns; ++i) {
      horizontal[i][1] = std::min(horizontal[i][1], CsiCost(99));
      horizontal[i][ScreenColumns] = std::min(horizontal[i][ScreenColumns], CsiCost(99));
    }
    horizontal[ScreenColumns][ScreenColumns] = 0;
    floyd(horizontal, ScreenColumns);
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenColumns; ++c) {
        int best = 1 << 20;
        for (int x = 1; x <= ScreenRows; ++x)
          for (int y = 1; y <= ScreenColumns; ++y)
            best = std::min(best, PositionCost(x, y) + vertical[x][r] + horizontal[y][c]);
        positioned[r][c] = best;
      }
  }

  int Between(int r0, int c0, int r1, int c1) const {
    return std::min(vertical[r0][r1] + horizontal[c0][c1], positioned[r1][c1]);
  }
};

// The same from or to anywhere in a row (column 0).
struct RowDistances {
  int fromRow[ScreenRows + 1][ScreenRows + 1][ScreenColumns + 1];
  int toRow[ScreenRows + 1][ScreenColumns + 1][ScreenRows + 1];
  int rowToRow[ScreenRows + 1][ScreenRows + 1];
  explicit RowDistances(const Distances& d) {
    for (int r0 = 1; r0 <= ScreenRows; ++r0)
      for (int r1 = 1; r1 <= ScreenRows; ++r1) {
        rowToRow[r0][r1] = 1 << 20;
        for (int c = 1; c <= ScreenColumns; ++c) fromRow[r0][r1][c] = toRow[r0][c][r1] = 1 << 20;
        for (int c0 = 1; c0 <= ScreenColumns; ++c0)
          for (int c1 = 1; c1 <= ScreenColumns; ++c1) {
            int b = d.Between(r0, c0, r1, c1);
            fromRow[r0][r1][c1] = std::min(fromRow[r0][r1][c1], b);
            toRow[r0][c0][r1] = std::min(toRow[r0][c0][r1], b);
            rowToRow[r0][r1] = std::min(rowToRow[r0][r1], b);
          }
      }
  }
};

inline const Distances& Moves() {
  static const Distances d;
  return d;
}

// A place the path enters or leaves: one cell, or anywhere in a row.
struct Place {
  int row = 0, column = 0;  // column 0: anywhere in the row
};

inline double Distance(Place a, Place b) {
  static const RowDistances* rows = new RowDistances(Moves());
  if (a.column && b.column) return Moves().Between(a.row, a.column, b.row, b.column);
  if (b.column) return rows->fromRow[a.row][b.row][b.column];
  if (a.column) return rows->toRow[a.row][a.column][b.row];
  return rows->rowToRow[a.row][b.row];
}

// A node in one or more kinds: each with its entry, exit and own cost.
constexpr int MaxKinds = 1 + ScreenColumns;  // written, or a line erase at one of the columns
struct Node {
  Place in[MaxKinds], out[MaxKinds];
  double cost[MaxKinds];
  int kinds = 1;
  bool droppable = false;  // may be left out of the path at no cost
};

// Cheapest assignment of a distinct predecessor (the start, or another node)
// to every node and to the final place; O(n^3) Hungarian method. With
// chosen, chosen[j] is the row given to column j.
inline double Assignment(const std::vector<std::vector<double>>& a, std::vector<int>* chosen = nullptr) {
  int n = static_cast<int>(a.size());
  std::vector<double> u(n + 1), v(n + 1), way_cost(n + 1);
  std::vector<int> p(n + 1), way(n + 1);
  for (int i = 1; i <= n; ++i) {
    p[0] = i;
    int j0 = 0;
    std::vector<double> minv(n + 1, Infinite);
    std::vector<bool> used(n + 1, false);
    do {
      used[j0] = true;
      int i0 = p[j0], j1 = 0;
      double delta = Infinite;
      for (int j = 1; j <= n; ++j)
        if (!used[j]) {
          double cur = a[i0 - 1][j - 1] - u[i0] - v[j];
          if (cur < minv[j]) minv[j] = cur, way[j] = j0;
          if (minv[j] < delta) delta = minv[j], j1 = j;
        }
      for (int j = 0; j <= n; ++j)
        if (used[j]) u[p[j]] += delta, v[j] -= delta;
        else minv[j] -= delta;
      j0 = j1;
    } while (p[j0] != 0);
    do {
      int j1 = way[j0];
      p[j0] = p[j1];
      j0 = j1;
    } while (j0);
  }
  double total = 0;
  for (int j = 1; j <= n; ++j) total += a[p[j] - 1][j - 1];
  if (chosen) {
    chosen->assign(n, 0);
    for (int j = 1; j <= n; ++j) (*chosen)[j - 1] = p[j] - 1;
  }
  return total;
}

// The assignment bound with cycles broken by branching: a path has none of
// the cycles an assignment may hold, so it lacks at least one edge of each;
// every branch forbids one edge of the shortest cycle found, and the bound
// is the least over the branches. Exits are rows (0 the start, i node i-1),
// entries columns (j node j, the last the final place); exit j+1 to entry j
// is a node left out. Stops branching after `budget` assignments, where the
// assignment's own value still bounds every path below it.
inline double BrokenCycles(std::vector<std::vector<double>>& a, int& budget) {
  std::vector<int> chosen;
  double value = Assignment(a, &chosen);
  --budget;
  int n = static_cast<int>(a.size());
  std::vector<int> next(n, -1);  // exit row of node k -> node reached, by node index
  for (int j = 0; j < n - 1; ++j)
    if (chosen[j] != 0 && chosen[j] != j + 1) next[chosen[j] - 1] = j;
  std::vector<int> onPath(n, 0), cycle;
  for (int j = 0; j < n - 1; ++j)
    if (chosen[j] == 0)
      for (int k = j; k >= 0 && !onPath[k]; k = next[k]) onPath[k] = 1;
  for (int k = 0; k < n - 1; ++k) {
    if (onPath[k] || next[k] < 0) continue;
    std::vector<int> c;
    int v = k;
    std::vector<int> seen(n, 0);
    while (v >= 0 && !seen[v] && !onPath[v]) seen[v] = 1, c.push_back(v), v = next[v];
    if (v == k && (cycle.empty() || c.size() < cycle.size())) cycle = c;
    for (int u : c) onPath[u] = 1;
  }
  if (cycle.empty() || budget <= 0 || value >= Infinite) return value;
  double best = Infinite;
  for (size_t i = 0; i < cycle.size(); ++i) {
    int from = cycle[i] + 1, to = next[cycle[i]];
    double saved = a[from][to];
    a[from][to] = Infinite;
    best = std::min(best, BrokenCycles(a, budget));
    a[from][to] = saved;
  }
  return std::max(value, best);
}

// The path bound for one set of nodes: rows are exits (the start, then each
// node), columns are entries (each node, then the final place). Half of a
// node's own cost goes on the edge into it and half on the edge out, each
// with the cheapest of its kinds: the path uses one kind at both ends.
inline double PathBound(const std::vector<Node>& nodes, Place start, Place final, bool finalNeeded, int budget = 1) {
  int n = static_cast<int>(nodes.size());
  std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, Infinite));
  auto leave = [&](int from, auto&& rest) {  // the cheapest way out of `from` on to rest(place)
    if (from == 0) return rest(start);
    const Node& f = nodes[from - 1];
    double best = Infinite;
    for (int k = 0; k < f.kinds; ++k) best = std::min(best, f.cost[k] / 2 + rest(f.out[k]));
    return best;
  };
  for (int from = 0; from <= n; ++from)
    for (int to = 0; to <= n; ++to) {
      if (to == n) {
        // The path goes from the start to the final place only when there
        // is nothing to visit.
        if (from > 0 || n == 0)
          a[from][to] = leave(from, [&](Place p) { return finalNeeded ? Distance(p, final) : 0.0; });
      } else if (from == to + 1) {
        if (nodes[to].droppable) a[from][to] = 0;  // left out of the path
      } else {
        const Node& t = nodes[to];
        a[from][to] = leave(from, [&](Place p) {
          double best = Infinite;
          for (int m = 0; m < t.kinds; ++m) best = std::min(best, Distance(p, t.in[m]) + t.cost[m] / 2);
          return best;
        });
      }
    }
  return BrokenCycles(a, budget);
}

// Cheapest spanning arborescence from the root (Chu-Liu/Edmonds): every
// vertex but the root gets one parent, with no cycles.
struct Edge {
  int from, to;
  double cost;
};
inline double Arborescence(int count, int root, std::vector<Edge> edges) {
  double total = 0;
  for (;;) {
    std::vector<double> in(count, Infinite);
    std::vector<int> parent(count, -1), id(count, -1), seen(count, -1);
    for (const Edge& e : edges)
      if (e.from != e.to && e.cost < in[e.to]) in[e.to] = e.cost, parent[e.to] = e.from;
    for (int v = 0; v < count; ++v)
      if (v != root && in[v] >= Infinite) return Infinite;
    int cycles = 0;
    in[root] = 0;
    for (int v = 0; v < count; ++v) {
      total += in[v];
      int u = v;
      while (seen[u] != v && id[u] == -1 && u != root) seen[u] = v, u = parent[u];
      if (u != root && id[u] == -1) {
        for (int w = parent[u]; w != u; w = parent[w]) id[w] = cycles;
        id[u] = cycles++;
      }
    }
    if (cycles == 0) return total;
    for (int v = 0; v < count; ++v)
      if (id[v] == -1) id[v] = cycles++;
    for (Edge& e : edges) {
      int to = e.to;
      e.from = id[e.from];
      e.to = id[e.to];
      if (e.from != e.to) e.cost -= in[to];
    }
    count = cycles;
    root = id[root];
  }
}

// The path as a tree: the start is the root, each node hangs from the one
// before it. Nodes that may be left out are left out. A node's cheapest kind
// is charged on the edge into it; what a dearer kind costs more is charged
// half in and half out, so that a node of the path, with one edge out, is
// never charged more than it costs.
inline double TreeBound(const std::vector<Node>& all, Place start, Place final, bool finalNeeded) {
  std::vector<Node> nodes;
  for (const Node& n : all)
    if (!n.droppable) nodes.push_back(n);
  int n = static_cast<int>(nodes.size());
  auto cheapest = [](const Node& x) { return *std::min_element(x.cost, x.cost + x.kinds); };
  std::vector<Edge> edges;
  for (int from = 0; from <= n; ++from)
    for (int to = 1; to <= n + 1; ++to) {
      if (from == to) continue;
      double best = Infinite;
      int fromKinds = from ? nodes[from - 1].kinds : 1;
      for (int k = 0; k < fromKinds; ++k) {
        Place out = from ? nodes[from - 1].out[k] : start;
        double leave = from ? (nodes[from - 1].cost[k] - cheapest(nodes[from - 1])) / 2 : 0;
        if (to == n + 1) {
          if (from > 0 || n == 0) best = std::min(best, leave + (finalNeeded ? Distance(out, final) : 0.0));
          continue;
        }
        const Node& t = nodes[to - 1];
        for (int m = 0; m < t.kinds; ++m)
          best = std::min(best, leave + Distance(out, t.in[m]) + cheapest(t) + (t.cost[m] - cheapest(t)) / 2);
      }
      if (best < Infinite) edges.push_back({from, to, best});
    }
  return Arborescence(n + 2, 0, std::move(edges));
}

// The path bounds let a node be entered in one kind and left in another
// (an erase entered at one column and left at another). A path uses one
// kind of each node, so splitting a node's kinds in two, the least of the
// two bounds bounds the path too: depth first, the node of most kinds split
// each time, until `budget` bounds are spent or a branch reaches `enough`.
inline double SplitKinds(std::vector<Node>& nodes, Place start, Place final, bool finalNeeded, double enough,
                         int& budget) {
  double value = std::max(PathBound(nodes, start, final, finalNeeded, 20), TreeBound(nodes, start, final, finalNeeded));
  --budget;
  size_t widest = 0;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].kinds > nodes[widest].kinds) widest = i;
  if (value >= enough || budget <= 0 || nodes.empty() || nodes[widest].kinds < 2) return value;
  Node whole = nodes[widest];
  int half = whole.kinds / 2;
  double least = Infinite;
  for (int part = 0; part < 2 && least > value; ++part) {
    Node& n = nodes[widest];
    int from = part ? half : 0, to = part ? whole.kinds : half;
    n.kinds = 0;
    for (int k = from; k < to; ++k, ++n.kinds) {
      n.in[n.kinds] = whole.in[k];
      n.out[n.kinds] = whole.out[k];
      n.cost[n.kinds] = whole.cost[k];
    }
    least = std::min(least, SplitKinds(nodes, start, final, finalNeeded, enough, budget));
  }
  nodes[widest] = whole;
  return std::max(value, least);
}

// The least bytes of any string of the kinds above that turns `old` with the
// cursor at (row, column) into `target`, the cursor left at (finalRow,
// finalColumn) when finalNeeded; visibility and mode sequences not included.
inline double LowerBound(const Cells& old, const Cells& target, int row, int column, bool finalNeeded,
                         int finalRow, int finalColumn) {
  Place start{row, column}, final{finalRow, std::min(finalColumn, ScreenColumns)};
  double best = Infinite, skipped = Infinite;
  struct Case {
    double value;
    std::vector<Node> nodes;
    double fixed;
  };
  // One way a row may go: its nodes and the least bytes they cost.
  struct Option {
    double bytes;
    std::vector<Node> nodes;
  };
  std::vector<Case> cases;
  constexpr size_t MaxCombinations = 256;  // rows past these take the looser form
  // top: rows 1..top-1 wholly erased from the top, row top at its edge (0:
  // no such erase); bottom: rows bottom+1..25 wholly erased, row bottom at
  // its edge.
  for (int top = 0; top <= ScreenRows; ++top)
    for (int bottom = 0; bottom <= ScreenRows; ++bottom) {
      // A screen erase is issued from its edge row: a node there.
      double fixed = 0;
      auto wholly = [&](int r) { return (top && r < top) || (bottom && r > bottom); };
      auto edge = [&](int r) { return r == top || r == bottom; };
      struct Run {
        int row, first, end, bytes;
      };
      auto runNode = [](const Run& run) {
        Node n;
        n.in[0] = {run.row, run.first};
        n.out[0] = {run.row, run.end};
        n.cost[0] = run.bytes;
        return n;
      };
      std::vector<Node> fixedNodes;
      std::vector<std::vector<Option>> choices;  // rows whose ways are enumerated
      size_t combinations = 1;
      double glyphs = 0;
      for (int r : {top, bottom}) {
        if (!r) continue;
        Node n;
        n.in[0] = n.out[0] = {r, 0};
        n.cost[0] = r == top ? 4 : 3;
        fixedNodes.push_back(n);
      }
      // ESC [ 2 J erases everything from anywhere: the case of equal edges.
      if (top && top == bottom) fixed = 4, fixedNodes.clear();
      for (int r = 1; r <= ScreenRows; ++r) {
        const auto& o = old[r - 1];
        const auto& t = target[r - 1];
        auto written = [&](int c) {
          return wholly(r) ? !Blank(t[c - 1]) : !Blank(t[c - 1]) && !Same(o[c - 1], t[c - 1]);
        };
        auto blanked = [&](int c) { return !wholly(r) && Blank(t[c - 1]) && !Same(o[c - 1], t[c - 1]); };
        std::vector<Run> blanks;
        for (int c = 1; c <= ScreenColumns;) {
          bool w = written(c), b = blanked(c);
          if (!w && !b) { ++c; continue; }
          int a = c, bytes = 0;
          while (c <= ScreenColumns && (w ? written(c) : blanked(c))) bytes += Width(t[c - 1]), ++c;
          Run run{r, a, std::min(c, ScreenColumns), bytes};
          if (!w) {
            blanks.push_back(run);
            continue;
          }
          glyphs += bytes;
          fixedNodes.push_back(runNode(run));
        }
        if (blanks.empty()) continue;
        size_t longest = 0;
        for (size_t i = 0; i < blanks.size(); ++i)
          if (blanks[i].end - blanks[i].first > blanks[longest].end - blanks[longest].first) longest = i;
        size_t ways = blanks.size() > 1 ? 3 : 2;
        if (!edge(r) && combinations * ways <= MaxCombinations) {
          // The row's unchanged glyphs: the first at column `first`, the
          // last ending before column `after` (none: first is 0).
          int first = 0, after = 0;
          for (int c = 1; c <= ScreenColumns; ++c)
            if (!Blank(t[c - 1]) && Same(o[c - 1], t[c - 1])) after = c + 1, first = first ? first : c;
          // A line erase that blanks none of them: ESC [ K from `after` on,
          // ESC [ 1 K before `first`; a node where it is issued.
          Node spare;
          spare.kinds = 0;
          for (int c = 1; c <= ScreenColumns; ++c)
            if (!first || c >= after || c < first) {
              spare.in[spare.kinds] = spare.out[spare.kinds] = {r, c};
              spare.cost[spare.kinds++] = 3;
            }
          std::vector<Option> options;
          // One that blanks some: then the last or the first of them is
          // blanked (ESC [ K before it, ESC [ 1 K on or after it, ESC [ 2 K
          // both) and written again after the erase.
          if (first) {
            Node erase, again;
            erase.kinds = 0;
            for (int c = 1; c <= ScreenColumns; ++c) {
              erase.in[erase.kinds] = erase.out[erase.kinds] = {r, c};
              erase.cost[erase.kinds++] = 3;
            }
            again.kinds = 2;
            again.in[0] = {r, after - 1};
            again.out[0] = {r, std::min(after, ScreenColumns)};
            again.cost[0] = Width(t[after - 2]);
            again.in[1] = {r, first};
            again.out[1] = {r, std::min(first + 1, ScreenColumns)};
            again.cost[1] = Width(t[first - 1]);
            options.push_back({3 + std::min(again.cost[0], again.cost[1]), {erase, again}});
          }
          if (spare.kinds) {
            if (blanks.size() > 1) {
              options.push_back({3, {spare}});
            } else {
              // One blank run: written, or an erase that blanks no glyph.
              Node n = runNode(blanks[0]);
              for (int k = 0; k < spare.kinds; ++k, ++n.kinds) {
                n.in[n.kinds] = n.out[n.kinds] = spare.in[k];
                n.cost[n.kinds] = 3;
              }
              options.push_back({std::min(3.0, n.cost[0]), {n}});
            }
          }
          // No line erase: every blank run written.
          if (blanks.size() > 1 || !spare.kinds) {
            Option all{0, {}};
            for (const Run& run : blanks) all.bytes += run.bytes, all.nodes.push_back(runNode(run));
            options.push_back(all);
          }
          combinations *= options.size();
          choices.push_back(std::move(options));
          continue;
        }
        // At a screen erase's edge, or past the enumerated rows: the longest
        // run is written or stands for the row's line erase, 3 bytes
        // anywhere in the row, the others may be left out (if the longest
        // is written, an erase covering the others costs bytes left
        // uncounted). At a screen erase's edge all may go.
        for (size_t i = 0; i < blanks.size(); ++i) {
          Node n = runNode(blanks[i]);
          if (i == longest) {
            n.kinds = 2;
            n.in[1] = n.out[1] = {r, 0};
            n.cost[1] = 3;
          }
          n.droppable = edge(r) || i != longest;
          fixedNodes.push_back(n);
        }
      }
      for (size_t combination = 0; combination < combinations; ++combination) {
        double cheap = fixed + glyphs;  // the erases' bytes are in their nodes
        size_t rest = combination;
        for (const auto& options : choices) cheap += options[rest % options.size()].bytes, rest /= options.size();
        if (cheap >= best) {
          skipped = std::min(skipped, cheap);
          continue;
        }
        std::vector<Node> nodes = fixedNodes;
        rest = combination;
        for (const auto& options : choices) {
          const Option& chosen = options[rest % options.size()];
          rest /= options.size();
          nodes.insert(nodes.end(), chosen.nodes.begin(), chosen.nodes.end());
        }
        double path = std::max(PathBound(nodes, start, final, finalNeeded), TreeBound(nodes, start, final, finalNeeded));
        best = std::min(best, fixed + path);
        cases.push_back({fixed + path, std::move(nodes), fixed});
      }
    }
  // The cheapest cases again, with the assignment's cycles broken and the
  // nodes' kinds split, while they stay below every other case's bound
  // (skipped ones count by their glyphs and erases).
  std::sort(cases.begin(), cases.end(), [](const Case& x, const Case& y) { return x.value < y.value; });
  // Past the first 64 the cases count by their own bound.
  double answer = skipped;
  for (size_t i = 0; i < cases.size() && cases[i].value < answer; ++i) {
    int budget = 400;
    double broken =
        i < 64 ? cases[i].fixed + SplitKinds(cases[i].nodes, start, final, finalNeeded, answer - cases[i].fixed, budget)
              : 0;
    answer = std::min(answer, std::max(cases[i].value, broken));
  }
  return answer;
}

}  // namespace bound

#endif  // SEIKKAILU_BENCH_SCREEN_BYTES_H_
