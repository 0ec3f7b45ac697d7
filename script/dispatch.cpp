/*
 * Turns a three-letter command word into a call of its body. The words of CommandList are folded
 * into slots of one lookup table, and each slot leads to a replaceable function. The table is
 * reached through table(), which installs the built-in bodies on first use. Running, querying,
 * replacing and resetting commands all work on these shared entries.
 */
#include "script/dispatch.h"

#include <array>
#include <cstring>
#include <vector>

#include "script/args.h"
#include "script/commands.h"
#include "script/store.h"

namespace script {

const char* const CommandList =
    ",ZUF,DEZ,MOD,GGT,KGV,DIF,INT,PEN,KOR,LIB,WIB,PFA,FIL,TXT,LNG,WIN,FLA,CLR,LIN,REC,HAP,SWP,"
    "GER,LOT,SYM,SSM,KRS,KSE,KBO,KRU,KRI,ELL,HYP,PAR,NUL,TKP,TNG,SGG,SKG,SFF,LGS,QUA,FUN,FNA,"
    "UMS,KXY,PFZ,KAL,EL2,HY2,PA1,PNT,STW,GWG,STP,TXV,PFT,SKK,TXG,TXF,TXR,TXN,DET,MLD,MIN,MAX,"
    "BOG,RVE,NSC,NDR,NSP,NST,SRD,SRK,TXZ,EBO,KPX,ADD,SUB,MUL,DIV,POT,WUR,POL,BIN,VEK,VSU,VDI,"
    "VFA,VPR,VSK,VLE,VWI,VFL,VOL,VEV,VNV,VNG,VNA,VGG,VEG,EET,GET,DZN,NZD,PFL,SCS,SCR,RAS,KOM,"
    "SKK,SCH,DRE,SPI,STR,ROU,CUT,BEW,PAG,SWI,ZZF,HZF,TEX,LPC,GAU,AFF,FNT,IND,LG2,LG3,LG4,PIX,"
    "DXY,SXY,LXY,WXY,RXY,IBO,IBX,IBY,ABS";

namespace {

constexpr size_t kSlots = 32 * 32 * 64;

// A word's slot: its three characters folded into one number. Words are
// upper-case letters and digits.
int Slot(std::string_view w) {
  auto code = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    if (c >= '0' && c <= '9') return 27 + (c - '0');  // 27..36
    return -1;
  };
  if (w.size() != 3) return -1;
  int a = code(w[0]), b = code(w[1]), c = code(w[2]);
  // EL2 gives 5, 12 and 29, so its slot is (5 * 32 + 12) * 64 + 29 = 11037. The first two places
  // hold values up to 31 only, so a digit above 4 fits just in the third.
  if (a < 0 || a > 31 || b < 0 || b > 31 || c < 0) return -1;
  return (a * 32 + b) * 64 + c;
}

struct Table {
  std::array<short, kSlots> index;  // -1: not listed
  std::vector<CommandFn> fns;
  Table() {
    index.fill(-1);
    const char* p = CommandList;
    while (*p == ',') {
      int s = Slot(std::string_view(p + 1, 3));
      // A word listed twice, such as SKK, keeps its first entry.
      if (s >= 0 && index[static_cast<size_t>(s)] < 0) {
        index[static_cast<size_t>(s)] = static_cast<short>(fns.size());
        fns.emplace_back();
      }
      p += 4;
    }
  }
  // The returned pointer stays valid because fns grows only in the constructor.
  CommandFn* Find(std::string_view word) {
    int s = Slot(word);
    if (s < 0) return nullptr;
    short i = index[static_cast<size_t>(s)];
    return i < 0 ? nullptr : &fns[static_cast<size_t>(i)];
  }
};

bool g_registered = false;
bool g_registering = false;

Table& table() {
  static Table* t = new Table;
  // g_registering lets a handler installed during registration get the table back instead of
  // starting the registration again.
  if (!g_registered && !g_registering) {
    g_registering = true;
    RegisterBuiltinCommands();
    g_registering = false;
    g_registered = true;
  }
  return *t;
}

}  // namespace

bool IsListedCommand(std::string_view word) {
  if (word.empty()) return false;
  // A plain substring search, so "UF,D" passes as well, although it has no slot.
  return std::strstr(CommandList, std::string(word).c_str()) != nullptr;
}

void ExecuteMathCommand(const std::string& word, const std::string& args, int lineIndex) {
  CommandFn* fn = table().Find(word);
  if (!fn) {
    if (!IsListedCommand(word) && !store.ScriptRunning) ReportEvalError();
    return;  // a piece of the list across a comma passes but is no command
  }
  if (*fn) (*fn)(args, lineIndex);
}

bool HasCommandBody(std::string_view word) {
  CommandFn* fn = table().Find(word);
  return fn && *fn;
}

bool SetCommandHandler(std::string_view word, CommandFn fn) {
  CommandFn* slot = table().Find(word);
  if (!slot) return false;
  *slot = std::move(fn);
  return true;
}

void ResetCommandHandlers() {
  // Cleared first, so that a handler set on a word without a built-in body does not survive the
  // reset.
  for (auto& f : table().fns) f = nullptr;
  RegisterBuiltinCommands();
}

}  // namespace script
