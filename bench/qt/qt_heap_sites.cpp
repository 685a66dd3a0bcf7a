// Where the heap of a shown field goes: makes 200 fields of one kind in a
// shown window, as bench_qt_heap_per_field does, and lists the blocks they
// keep alive by the place that allocated them (the call stack of malloc, of
// operator new and of their kin), the largest first, with bytes per field.
// A tool for finding what to cut, not a benchmark: build with debug
// information (RelWithDebInfo) for readable stacks, and run
//   bench_qt_heap_sites [text|date|lineedit|datemask|bare] [frames]
// Stacks are read with addr2line, so the program must not be stripped. Under
// the address sanitizer, whose runtime owns malloc, it counts nothing.

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <kivinput/qt/KivInputWidget.h>
#include "bench/LibcMalloc.h"
#include "bench/qt/QtBench.h"

#ifndef KIVINPUT_BENCH_SANITIZED
namespace {

constexpr int kFrames = 28;
constexpr std::size_t kSlots = 1u << 18;  // open addressing, power of two

struct Block {
  void* p = nullptr;  // nullptr: free slot; kGone: removed
  std::size_t size = 0;
  int depth = 0;
  void* frames[kFrames];
};

void* const kGone = reinterpret_cast<void*>(1);
Block g_blocks[kSlots];
std::atomic<bool> g_recording{false};
thread_local bool t_inHook = false;

std::size_t SlotOf(void* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 46; }

void Record(void* p) {
  if (p == nullptr || !g_recording.load(std::memory_order_relaxed) || t_inHook) return;
  t_inHook = true;
  for (std::size_t i = SlotOf(p), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
    Block& b = g_blocks[i];
    if (b.p == nullptr || b.p == kGone) {
      b.p = p;
      b.size = malloc_usable_size(p);
      b.depth = backtrace(b.frames, kFrames);
      break;
    }
  }
  t_inHook = false;
}

void Forget(void* p) {
  if (p == nullptr) return;
  for (std::size_t i = SlotOf(p), n = 0; n < kSlots; i = (i + 1) & (kSlots - 1), ++n) {
    Block& b = g_blocks[i];
    if (b.p == nullptr) return;
    if (b.p == p) {
      b.p = kGone;
      return;
    }
  }
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  Record(p);
  return p;
}
void* calloc(std::size_t count, std::size_t n) {
  void* p = __libc_calloc(count, n);
  Record(p);
  return p;
}
void* realloc(void* p, std::size_t n) {
  Forget(p);
  void* q = __libc_realloc(p, n);
  Record(q);
  return q;
}
void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  Record(p);
  return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = memalign(alignment, n);
  if (p == nullptr) return 12;
  *out = p;
  return 0;
}
void free(void* p) {
  Forget(p);
  __libc_free(p);
}
}

namespace {

// "function file:line" of a return address, by addr2line on the module.
std::string Describe(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
  const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  const auto at = reinterpret_cast<std::uintptr_t>(address) - 1;
  std::string module = info.dli_fname;
  const bool self = module.find(".so") == std::string::npos;
  if (!self) {
    std::string name = info.dli_sname != nullptr ? info.dli_sname : "?";
    int status = 0;
    char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) name = demangled;
    std::free(demangled);
    if (name.size() > 110) name = name.substr(0, 110) + "...";
    return name + "  [" + module.substr(module.rfind('/') + 1) + "]";
  }
  char command[512];
  std::snprintf(command, sizeof command, "addr2line -C -f -i -e %s 0x%lx", module.c_str(),
                static_cast<unsigned long>(at - base));
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char line[1024];
    int n = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      std::string s = line;
      if (!s.empty() && s.back() == '\n') s.pop_back();
      if (n % 2 == 0 && s.size() > 110) s = s.substr(0, 110) + "...";
      if (n % 2 == 1) {
        const auto slash = s.rfind('/');
        if (slash != std::string::npos) s = s.substr(slash + 1);
      }
      out += (n == 0 ? "" : n % 2 == 0 ? "\n        | " : "  ") + s;
      ++n;
    }
    pclose(pipe);
  }
  return out;
}

QWidget* Make(const std::string& kind, QWidget* window) {
  using kiv::qt::KivInputWidget;
  if (kind == "lineedit") return new QLineEdit(window);
  if (kind == "datemask") {
    auto* w = new QLineEdit(window);
    w->setInputMask(QStringLiteral("99/99/9999"));
    return w;
  }
  if (kind == "bare") return new QWidget(window);
  auto* w = new KivInputWidget(window, KivInputWidget::Creation::NewControl, kivbench::SpanishPlatform());
  if (kind == "date") w->control().PutTypeInput(kiv::ccDate);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string kind = argc > 1 ? argv[1] : "text";
  const int shown = argc > 2 ? std::atoi(argv[2]) : 8;  // frames shown per site
  constexpr int kCount = 200;
  {
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before anything is recorded
  }
  QWidget window;
  window.resize(20 * 90 + 20, (kCount / 20 + 1) * 24 + 20);
  Make(kind, &window)->setGeometry(0, 0, 86, 20);
  window.show();
  QCoreApplication::processEvents();
  window.repaint();
  QCoreApplication::processEvents();

  g_recording = true;
  for (int i = 1; i <= kCount; ++i) {
    QWidget* field = Make(kind, &window);
    field->setGeometry((i % 20) * 90 + 10, (i / 20) * 24 + 10, 86, 20);
    field->show();
  }
  window.repaint();
  QCoreApplication::processEvents();
  g_recording = false;

  // Group the live blocks by their stack, skipping the hook's own frames.
  struct Site {
    std::size_t bytes = 0;
    std::size_t blocks = 0;
    std::vector<void*> frames;
  };
  std::map<std::vector<void*>, Site> sites;
  std::size_t total = 0, totalBlocks = 0;
  for (const Block& b : g_blocks) {
    if (b.p == nullptr || b.p == kGone) continue;
    const int skip = 2;  // backtrace's caller (Record) and the hooked function
    const int from = std::min(skip, b.depth);
    std::vector<void*> key(b.frames + from, b.frames + std::min(b.depth, from + shown + 1));
    Site& s = sites[key];
    s.bytes += b.size;
    ++s.blocks;
    s.frames = key;
    total += b.size;
    ++totalBlocks;
  }
  std::vector<Site> sorted;
  for (auto& [key, site] : sites) sorted.push_back(site);
  std::sort(sorted.begin(), sorted.end(), [](const Site& a, const Site& b) { return a.bytes > b.bytes; });
  std::printf("%s: %.1f B, %.2f blocks per field (%d fields)\n\n", kind.c_str(), double(total) / kCount,
              double(totalBlocks) / kCount, kCount);
  for (const Site& s : sorted) {
    if (s.bytes < kCount) continue;  // under a byte per field
    std::printf("%7.1f B %5.2f blocks  (block %zu B)\n", double(s.bytes) / kCount, double(s.blocks) / kCount,
                s.bytes / s.blocks);
    int n = 0;
    for (void* f : s.frames) {
      std::string d = Describe(f);
      if (d.find("operator new") == 0) continue;
      std::printf("    %s\n", d.c_str());
      if (++n == shown) break;
    }
    std::printf("\n");
  }
  return 0;
}

#else

int main() {
  std::fprintf(stderr, "the heap is counted only in a build without the address sanitizer\n");
  return 1;
}

#endif
