/*
 * Builds the program's main window and keeps its geometry. The constructor creates the controls
 * hidden or at design positions, connects them, then scales them to the screen and records start
 * folders and picture sizes in the shared formState. A second stage waits for the first
 * activation, because the final layout depends on measured fonts and label heights. After that,
 * the window mode can be switched between framed and frameless, and a script's graphic reaches the
 * side picture through the ShowWindowLink overrides. Memo contents pass in and out as code page
 * 1252 lines.
 */
#include "show/form1.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "environment/tempfolder.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/scaling.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/widgets.h"
#include "show/navigation.h"
#include "show/gaps.h"
#include "show/keyboard.h"
#include "show/scriptmode.h"
#include "show/sidepicture.h"
#include "show/showstate.h"
#include "show/state.h"

namespace show {
namespace {
constexpr std::uint32_t kWindowColor = 0x64788C;  // RGB(100, 120, 140)

// The width of 34 belongs to the step of 36 used in BuildControls: neighbouring labels stay two
// pixels apart. Changing one without the other makes them overlap or drift.
platform::ClickLabel* NavLabel(QWidget* parent, const char* text, int x) {
  auto* l = new platform::ClickLabel(QString::fromLatin1(text), parent);
  l->setGeometry(x, 6, 34, 24);
  l->setAlignment(Qt::AlignCenter);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  QFont f = l->font();
  f.setPointSize(11);
  f.setBold(true);
  l->setFont(f);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

QPlainTextEdit* HiddenMemo(QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->hide();
  return m;
}

QTextEdit* HiddenRich(QWidget* parent) {
  auto* r = new QTextEdit(parent);
  r->setAcceptRichText(true);
  r->hide();
  return r;
}
}  // namespace

// Puts the shared state back to its defaults without touching any control. Sizes, colours and
// folders that FormCreate and FormActivate stored there are gone afterwards.
void ResetWindowState() { formState = {}; }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Korvana 19.8"));
  // A hidden widget gets its resize event only once it is shown, so resizeEvent does not reach
  // RichEdit1 and Memo1 before BuildControls has created them.
  resize(DesignWidth, DesignHeight);
  // Key preview: the window's key handler sees the keys of all its controls.
  keyPresses_ = new platform::KeyPressWatch(this, [this](int key, Qt::KeyboardModifiers mods) {
    // A busy page ignores the keys that change the page; other keys wait.
    if (InputBusy() && (showState.ShowBusy || showState.AnimRunning) && KeyChangesPage(key, mods)) return;
    // The lambda takes copies of the key and modifiers, so it can still run after this callback
    // has returned.
    DispatchInput([this, key, mods] { FormKeyUp(key, mods); });
  });
  // The order matters: the control pointers have no initial value in the class, and both
  // WireHandlers and FormCreate work with the finished controls. FormCreate writes to Memo9 and
  // scales the whole widget tree, so a control added later would miss the scaling.
  BuildControls();
  WireHandlers();
  FormCreate();
}

void TForm1::BuildControls() {
  Button1 = new QPushButton(QStringLiteral("Start SHOW"), this);
  Button1->setGeometry(432, 340, 160, 40);
  QFont bf = Button1->font();
  bf.setPointSize(12);
  bf.setBold(true);
  Button1->setFont(bf);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setGeometry(0, 0, DesignWidth, DesignHeight);
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignCenter);
  Image1 = new platform::ImageBox;
  Image1->onMouseDown = [this](QMouseEvent* e) {
    // The position is relative to Image1, not to the visible part of the scroll box, so a scrolled
    // page still reports picture coordinates.
    const QPoint at = e->position().toPoint();
    Image1MouseDown(e->button(), at.x(), at.y());
  };
  Image1->resize(960, 720);
  // Image1 was created without a parent; setWidget makes it a child of the scroll area, which then
  // owns and deletes it. As the widget is not resizable by the area, Image1 keeps its own size and
  // scroll bars appear when it is larger.
  ScrollBox1->setWidget(Image1);
  ScrollBox1->hide();
  Image2 = new platform::ImageBox(this);
  Image2->hide();
  Image3 = new platform::ImageBox(this);
  Image3->hide();
  Image4 = new platform::ImageBox(this);
  Image4->hide();

  Panel1 = new platform::Panel(this);
  Panel1->setGeometry(0, 0, 520, 36);
  const char* labels[] = {"[G]", "[>]", "[<]", "[T]", "[D]", "[M]", "[V]", "[W]", "[Z]", "[~]", "[?]", "[E]"};
  // Paired with the labels array by index: the control at position i gets the text at position i.
  // A new button needs an entry in both arrays, a higher loop limit and a wider panel.
  platform::ClickLabel** navSlots[] = {&Label26, &Label4, &Label5, &Label12, &Label6, &Label27,
                                    &Label7,  &Label8, &Label28, &Label9, &Label23, &Label10};
  // Button i starts at 6 + 36 * i: the first at 6, the twelfth at 402, ending at 436. The page
  // counter follows at 438 and ends at 514, inside the panel's 520.
  for (int i = 0; i < 12; ++i) *navSlots[i] = NavLabel(Panel1, labels[i], 6 + i * 36);
  Label11 = new QLabel(QStringLiteral("0/0"), Panel1);
  Label11->setGeometry(6 + 12 * 36, 6, 76, 24);
  Panel1->hide();

  Panel2 = new platform::Panel(this);
  Panel2->setGeometry(0, 0, 260, 120);
  platform::SetBackground(Panel2, 0xD4D0C8);
  {
    auto* title1 = new QLabel(QStringLiteral("Helligkeit"), Panel2);
    title1->setGeometry(10, 8, 90, 22);
    auto* title2 = new QLabel(QStringLiteral("Kontrast"), Panel2);
    title2->setGeometry(10, 40, 90, 22);
    Label14 = new QLabel(QStringLiteral("0"), Panel2);
    Label14->setGeometry(100, 8, 40, 22);
    Label18 = new QLabel(QStringLiteral("0"), Panel2);
    Label18->setGeometry(100, 40, 40, 22);
    // Creates one clickable label bound to a member function. The member pointer is captured by
    // value because the parameter is gone by the time a click arrives.
    auto panelLabel = [this](const char* text, int x, int y, int w, void (TForm1::*handler)()) {
      auto* l = new platform::ClickLabel(QString::fromLatin1(text), Panel2);
      l->setGeometry(x, y, w, 22);
      l->setCursor(Qt::PointingHandCursor);
      l->onClick = [this, handler] { (this->*handler)(); };
      return l;
    };
    Label15 = panelLabel("[<+>]", 140, 8, 50, &TForm1::Label15Click);
    Label16 = panelLabel("[<->]", 195, 8, 50, &TForm1::Label16Click);
    Label19 = panelLabel("[<+>]", 140, 40, 50, &TForm1::Label19Click);
    Label20 = panelLabel("[<->]", 195, 40, 50, &TForm1::Label20Click);
    Label21 = panelLabel("[Speichern]", 10, 80, 100, &TForm1::Label21Click);
    Label22 = panelLabel("[Exit]", 195, 80, 50, &TForm1::Label22Click);
  }
  Panel2->hide();
  Panel3 = new platform::Panel(this);
  Panel3->setGeometry(0, 0, 420, 70);
  Label24 = new QLabel(Panel3);
  Label24->setGeometry(8, 44, 400, 20);
  Panel3->hide();
  Panel4 = new platform::Panel(this);
  Panel4->setGeometry(0, 0, 640, 480);
  Panel4->hide();
  Panel5 = new platform::Panel(this);
  Panel5->setGeometry(0, 0, 600, 40);
  Panel5->hide();

  Panel6 = new platform::Panel(this);
  Panel6->setGeometry(10, 10, 146, 720);
  Label25 = new platform::ClickLabel(QString(), Panel6);
  Label25->setGeometry(10, 15, 140, 150);
  Label25->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Writable until the page's first grading.
  Memo6 = new QPlainTextEdit(Panel6);
  Button2 = new QPushButton(QStringLiteral("Bewerten"), Panel6);
  Button2->setGeometry(20, 650, 106, 32);
  Panel6->hide();

  Panel7 = new platform::Panel(this);
  Panel7->setGeometry(0, 0, 380, 380);
  Image5 = new platform::ImageBox(Panel7);
  Image5->setGeometry(10, 10, 360, 360);
  Image5->onMouseDown = [this](QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    Image5MouseDown(e->button(), at.x(), at.y());
  };
  Panel7->hide();

  // Siblings created later start out above earlier ones, so the creation order here is also the
  // initial stacking order. Panel8 has to cover the page text in RichEdit2 and is therefore
  // created after it.
  RichEdit1 = HiddenRich(this);
  RichEdit2 = HiddenRich(this);
  // Lines as the author wrote them: the gap fields are laid over them.
  RichEdit2->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit4 = HiddenRich(this);
  RichEdit6 = HiddenRich(this);
  RichEdit3 = HiddenRich(this);
  RichEdit5 = HiddenRich(this);
  Panel8 = new platform::Panel(this);
  Panel8->SetColor(0xFFFFFF);
  Panel8->hide();
  Memo1 = HiddenMemo(this);
  Memo2 = HiddenMemo(this);
  Memo3 = HiddenMemo(this);
  Memo4 = HiddenMemo(this);
  Memo5 = HiddenMemo(this);
  Memo7 = HiddenMemo(this);
  Memo8 = HiddenMemo(this);
  Memo9 = HiddenMemo(this);
  // Index and name differ by one: Edits[0] is named "Edit1" and Edits[19] is "Edit20".
  for (int i = 0; i < 20; ++i) {
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    Edits[i]->hide();
  }

  Timer1 = new platform::Timer(this);
  Timer1->SetEnabled(false);
  Timer1->SetInterval(4000);
  Timer2 = new platform::Timer(this);
  Timer2->SetEnabled(false);
  BuildMediaPanel();
  PopupMenu1 = new QMenu(this);

  // Label25 and Image5 cover most of their panels, so dragging them has to move the parent instead
  // of the child. The other entries move themselves.
  for (QWidget* p : std::initializer_list<QWidget*>{Panel1, Panel2, Panel3, Panel5, Panel6, Label25, Panel7, Image5})
    platform::MakeDraggable(p, p == Label25 ? Panel6 : p == Image5 ? Panel7 : p);
}

// Returns one string per text block, converted to code page 1252.
std::vector<std::string> TForm1::MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> out;
  const QTextDocument* doc = memo->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) out.push_back(platform::ToCp1252(b.text()));
  // An empty document still has one empty block. Without this check an empty memo would count as
  // one line; the price is that a memo holding a single blank line is also reported as empty.
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

// Replaces the whole content. An empty vector leaves the memo cleared, for which MemoLines returns
// no lines.
void TForm1::SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  memo->clear();
  for (const auto& l : lines) memo->appendPlainText(platform::FromCp1252(l));
}

void TForm1::FormCreate() {
  formState.ProgramName = platform::ProgramFileName();
  formState.StartTime = platform::NowText();
  // The protocol starts with the program name and start time, framed by lines holding a single
  // space.
  SetMemoLines(Memo9, {" ", formState.ProgramName, formState.StartTime, " "});
  platform::SetBackground(this, kWindowColor);
  AssignBanners();
  LoadScriptModeTexts(*this);
  FitToScreen();
  platform::SetBackground(ScrollBox1, 0x000000);
  platform::SetBackground(Image1, 0x000000);
  {
    QPalette p = Label11->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    Label11->setPalette(p);
  }
  // Both folders are read before SetupTempShowFolder runs, so they hold the directory that was
  // current at program start.
  formState.ShowDir = platform::CurrentDir();
  formState.LaunchDir = formState.ShowDir;
  env::SetupTempShowFolder();
  platform::ScreenInfo screen = platform::Screen();
  formState.PictureSizes = MakePictureSizes(screen.width, screen.height);
  // The current format and the standard format start out equal; keeping the standard separately
  // gives later format changes a value to return to.
  formState.FormatWidth = formState.StandardFormatWidth = formState.PictureSizes.standard.width;
  formState.FormatHeight = formState.StandardFormatHeight = formState.PictureSizes.standard.height;
  // These sizes are derived from the real screen, so they are set after FitToScreen has scaled the
  // design geometry. Set earlier, they would go through the scaling as well.
  Image1->resize(formState.FormatWidth, formState.FormatHeight);
  Image2->resize(formState.FormatWidth, formState.FormatHeight);
  platform::SetStaysOnTop(this, true);
}

void TForm1::FitToScreen() {
  platform::ScreenInfo screen = platform::Screen();
  formState.StartPPI = screen.ppi;
  platform::ScaleWidgetTree(this, platform::WindowScaleFactor(screen, DesignPPI));
  // Maximised fills the screen also where no window manager honours the state.
  resize(screen.width, screen.height);
  // The flag is added to the present state, so other state bits survive; SetShowWindowMode
  // replaces the state instead.
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Reached from both changeEvent and the delayed call in showEvent. Whichever comes first does the
// layout, and activated_ turns the other into a no-op, so panels the user has dragged are not
// moved back.
void TForm1::FormActivate() {
  if (activated_) return;
  activated_ = true;
  platform::ScreenInfo screen = platform::Screen();
  const int W = screen.width, H = screen.height;
  LayoutInput in;
  in.screenWidth = W;
  in.screenHeight = H;
  in.panel1 = {Panel1->width(), Panel1->height()};
  in.panel3 = {Panel3->width(), Panel3->height()};

  // Fonts of the answer panel first: the label's height follows from them.
  ActivationLayout l0 = ComputeActivationLayout(in);
  // The layout is computed twice. This first result is used just for its font decision, since the
  // heights of Label25 and Button2 are not yet in the input; the second pass gets them after fonts
  // and text are set.
  if (l0.largeFonts) {
    QFont f = Panel6->font();
    f.setPointSize(9);
    Panel6->setFont(f);
    QFont lf = Label25->font();
    lf.setPointSize(10);
    lf.setBold(true);
    Label25->setFont(lf);
    QFont bf = Button2->font();
    bf.setPointSize(12);
    bf.setBold(true);
    Button2->setFont(bf);
  }
  QString help = platform::FromCp1252(AnswerPanelHelp());
  // A label breaks plain text at newlines, so the carriage returns in the help text are turned
  // into them.
  help.replace(QChar('\r'), QChar('\n'));
  Label25->setText(help);
  // Must follow the font and the text, because the height read next decides how the answer panel
  // is divided.
  Label25->adjustSize();
  in.label25Height = Label25->height();
  in.button2Height = Button2->height();
  ActivationLayout l = ComputeActivationLayout(in);

  Memo7->setGeometry(l.memo7.left, l.memo7.top, l.memo7.width, l.memo7.height);
  platform::SetBackground(Memo7, 0xE6E6F0);
  platform::SetBackground(this, kWindowColor);
  move(0, 0);
  platform::SetBackground(RichEdit2, 0xFFFFFF);
  formState.WrongColor = 0xDCDCDC;
  formState.PlotRange = 10;
  InitGapEdits(*this);
  Panel1->move(l.panel1.left, l.panel1.top);
  platform::SetBackground(Panel1, 0x404060);
  Panel2->move(l.panel2Pos.left, l.panel2Pos.top);
  Panel3->move(l.panel3.left, l.panel3.top);
  platform::Randomize();

  QImage canvas(l.canvas.width, l.canvas.height, QImage::Format_RGB888);
  // A QImage created from a size has uninitialised pixels; without the fill the window could show
  // random content before the first page.
  canvas.fill(Qt::black);
  Image1->SetPicture(canvas);
  Image1->resize(l.canvas.width, l.canvas.height);
  Panel6->setGeometry(l.panel6.left, l.panel6.top, l.panel6.width, l.panel6.height);
  Label25->move(l.label25Pos.left, l.label25Pos.top);
  Button2->move(l.button2Pos.left, l.button2Pos.top);
  Memo6->setGeometry(l.memo6.left, l.memo6.top, l.memo6.width, l.memo6.height);
  Panel7->setGeometry(l.panel7.left, l.panel7.top, l.panel7.width, l.panel7.height);
  Image5->setGeometry(l.image5.left, l.image5.top, l.image5.width, l.image5.height);
  // The laid-out side panel is remembered because ShowSidePanel later resizes Panel7 to fit its
  // picture.
  formState.SidePanelWidth = l.panel7.width;
  formState.SidePanelHeight = l.panel7.height;
  formState.SidePanelLeft = l.panel7.left;
  formState.SidePanelTop = l.panel7.top;
  Button1->setFocus(Qt::ActiveWindowFocusReason);
}

// Changing a window flag makes Qt hide the window, which is why the function ends with show(). The
// stay-on-top setting is applied again before that, after the frame flag has changed.
void TForm1::SetShowWindowMode(bool framed) {
  if (framed) {
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    ScrollBox1->setFrameShadow(QFrame::Sunken);
    setWindowFlag(Qt::FramelessWindowHint, false);
    move(0, 0);
    setWindowState(Qt::WindowMaximized);
  } else {
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    setWindowFlag(Qt::FramelessWindowHint, true);
    platform::ScreenInfo s = platform::Screen();
    setGeometry(0, 0, s.width, s.height);
    setWindowState(Qt::WindowMaximized);
  }
  platform::SetStaysOnTop(this, true);
  show();
}

void TForm1::FormCanResize(int newWidth, int) {
  RichEdit1->resize(static_cast<int>(std::nearbyint(0.75 * newWidth)), RichEdit1->height());
  Memo1->resize(static_cast<int>(std::nearbyint(0.8 * newWidth)), Memo1->height());
}

void TForm1::changeEvent(QEvent* e) {
  // This event type arrives on losing activation too, so the active check is needed.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QWidget::changeEvent(e);
}

void TForm1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Without a window manager no activation may arrive; lay out anyway.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TForm1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FormCanResize(width(), height());
}

// --- The script graphic's side picture ---

QImage& TForm1::SidePicture() { return Image5->picture; }

// To be called after drawing into the image that SidePicture returns: a change through that
// reference does not repaint the box. With autoSize the box takes the picture's size, while a null
// picture keeps the old size instead of collapsing it to nothing.
void TForm1::SidePictureChanged() {
  if (Image5->autoSize && !Image5->picture.isNull()) Image5->resize(Image5->picture.size());
  Image5->update();
}

// With autoSize on, the size given here lasts only until the next SidePictureChanged with a
// picture. Panel7 does not follow until ShowSidePanel.
void TForm1::SetSidePictureDisplay(bool autoSize, bool stretch, int width, int height) {
  Image5->autoSize = autoSize;
  Image5->stretch = stretch;
  Image5->resize(width, height);
}

// Fits the panel around the box with a margin of 10 on each side, so a box of 360 by 360 gives a
// panel of 380 by 380. The box must have its final size before this call.
void TForm1::ShowSidePanel() {
  Image5->move(10, 10);
  Panel7->resize(Image5->width() + 20, Image5->height() + 20);
  Panel7->show();
  Panel7->raise();
  Image5->show();
  // The graphic is larger than the laid-out panel: it stays on the screen.
  KeepSidePanelOnScreen(*this);
}

void TForm1::ShowCaptionPanel() { Panel5->show(); }

// isHidden looks at the panel's own state, so a shown panel still counts as visible while the main
// window itself is hidden.
bool TForm1::CaptionPanelVisible() const { return !Panel5->isHidden(); }

}  // namespace show
