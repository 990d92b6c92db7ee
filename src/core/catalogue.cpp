// The catalogue's fixed texts. Every text is written code point by code point: printable
// ASCII as itself, everything else as a \u escape, so that look-alikes (U+2126 against
// U+03A9, U+212B against U+00C5, ...) stay distinguishable in the source. The comments
// beside or above the texts show the glyphs for a reader only; invisible, combining and
// private-use characters appear there as <U+XXXX>, and edge spaces do not show.
#include "core/catalogue.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace catalogue {

using Text = std::u16string_view;

namespace texts {

// Drop-down list entries; entry 0 is the header.

// cbSimpleEmoticons: Plain text faces.
constexpr std::array<Text, 28> kSimpleEmoticons{
    u"\uC774\uBAA8\uD2F0\uCF58 1", // 이모티콘 1
    u"(^______^)",
    u"(^)___(^)",
    u"(\u2312\u25BD\u2312)",                         // (⌒▽⌒)
    u"( ^\u03C9^ )",                                 // ( ^ω^ )
    u"(^ \uFF61 ^)",                                 // (^ ｡ ^)
    u"\u30FE(\uFF20\u2312\u30FC\u2312\uFF20)\u30CE", // ヾ(＠⌒ー⌒＠)ノ
    u"(=^ o ^=)",
    u"\u2661_\u2661",                          // ♡_♡
    u"( -  \u00B8-)",                          // ( -  ¸-)
    u"   \u2302  _\u2302)",                    //    ⌂  _⌂)
    u"(v\u2312\u223C\u02DA)\u261E",            // (v⌒∼˚)☞
    u"\u261C(\u02DA\u223C\u2312V)",            // ☜(˚∼⌒V)
    u"@(\u30FB\u25CF\u30FB)@",                 // @(・●・)@
    u"\u56E7\u2500z",                          // 囧─z
    u"(-\uFF61-;",                             // (-｡-;
    u"|\uFF9Fo \uFF9F ;;;;;",                  // |ﾟo ﾟ ;;;;;
    u"\u03A3(\uFFE3\u3002\uFFE3\uFF89)\uFF89", // Σ(￣。￣ﾉ)ﾉ
    u"@(\u30FB\u25CF\u30FB)@",                 // @(・●・)@
    u"\u203E( \u00B0\u2020\u00B0 )\u203E",     // ‾( °†° )‾
    u"(\uFF40_\u00B4)\u309E",                  // (｀_´)ゞ
    u"(\u2299 _ \u30E1)",                      // (⊙ _ メ)
    u"~(\uFFE3\u03C1\uFFE3~)",                 // ~(￣ρ￣~)
    u"(-,.\u3161 #",                           // (-,.ㅡ #
    u"(\u00B0C  \u00B0   )",                   // (°C  °   )
    u"(='-'=)~(='-')~*",
    u"\u2211\u2299)++333=\u25C0", // ∑⊙)++333=◀
    // *･゜ﾟ･*:.｡..｡.:*･'(*ﾟ▽ﾟ*)'･*:.｡. .｡.:*･゜ﾟ･*
    u"*\uFF65\u309C\uFF9F\uFF65*:.\uFF61..\uFF61.:*\uFF65'(*\uFF9F\u25BD\uFF9F*)'\uFF65*:.\uFF61"
    u". .\uFF61.:*\uFF65\u309C\uFF9F\uFF65*",
};

// cbDescEmoticons: Faces followed by a Korean phrase.
constexpr std::array<Text, 42> kDescEmoticons{
    u"\uC774\uBAA8\uD2F0\uCF58 2",              // 이모티콘 2
    u"( T_T)\uFF3C(^-^ )  \uAD1C\uCC2E\uC544~", // ( T_T)＼(^-^ )  괜찮아~
    u"\"(\uFF40\u03B5\u00B4)  \uD765!",         // "(｀ε´)  흥!
    // (´･_･`)a   그러니까, 그게...
    u"(\u00B4\uFF65_\uFF65`)a   \uADF8\uB7EC\uB2C8\uAE4C, \uADF8\uAC8C...",
    u"( >_< )  \uC787\uD79D~",                       // ( >_< )  잇힝~
    u"(\u314B_\u314B  )  \uD0A4\uB4DD\uD0A4\uB4DD~", // (ㅋ_ㅋ  )  키득키득~
    // ㄱ(￣ー￣)┌  그러게 내가 뭐랬어...
    u"\u3131(\uFFE3\u30FC\uFFE3)\u250C  \uADF8\uB7EC\uAC8C \uB0B4\uAC00 \uBB50\uB7AC\uC5B4...",
    u"(/`,')/  \uADF8\uB7EC\uB2C8\uAE4C!",                 // (/`,')/  그러니까!
    u"(      x       )   \uBC43\uC0B4 \uC880 \uBE7C!!!",   // (      x       )   뱃살 좀 빼!!!
    u"( \u30CE` \u76BF\u00B4)\u30CE  \uC6B0\uC528!!!",     // ( ノ` 皿´)ノ  우씨!!!
    u"(\u3054 _ \u3054)\u3180  \uD798\uB4E4\uC5B4...",     // (ご _ ご)ㆀ  힘들어...
    u"\u03B8 . \u03B8   \uC878\uB824...",                  // θ . θ   졸려...
    u"(( _ _ ))..zzzZZ  \uCFE8\uCFE8~",                    // (( _ _ ))..zzzZZ  쿨쿨~
    u"\u2312   \u032C\u2312)\u4E43 :  \uCD5C\uACE0~",      // ⌒   <U+032C>⌒)乃 :  최고~
    u"\u250C(\u2312 \u30FC\u2312)\u2510  \uBFCC\uB4EF...", // ┌(⌒ ー⌒)┐  뿌듯...
    u"( \u3063 '\u25BD' )\u3065 \uBC29\uAC00\uBC29\uAC00", // ( っ '▽' )づ 방가방가
    u"o(^\u25BD^)o \uD5E4\uD5E4~",                         // o(^▽^)o 헤헤~
    u"\u00A1\u00A1(\u25CE \u03B8 \u25CE)\u00A1\u00A1   \uD5C8\uAC71!!", // ¡¡(◎ θ ◎)¡¡   허걱!!
    u"\u00A1\u00A1 (||\" \uFFE3\u3137\uFFE3)\u00A1\u00A1  \uD5C9~!", // ¡¡ (||" ￣ㄷ￣)¡¡  헉~!
    u"(*\uFFE3.\uFFE3) o\u2015\u2208  \uCF55~",                      // (*￣.￣) o―∈  콕~
    u"\u3078(\uFF0E_\uFF07)\u30CE \uD718\uCCAD!~",                   // へ(．_＇)ノ 휘청!~
    // ＼(￣へ￣ " )z  흥~ 삐뚤어질테다!
    u"\uFF3C(\uFFE3\u3078\uFFE3 \" )z  \uD765~ \uC090\uB6A4\uC5B4\uC9C8\uD14C\uB2E4!",
    u" \u261C(\u00B7\u03B8\u00B7)\u261E \uC090\uC57D, \uC090\uC57D~", //  ☜(·θ·)☞ 삐약, 삐약~
    u"\u200E\u2513(\u2312\u3160\u2312)\u250F  \uCFC4\uCFC4~", // <U+200E>┓(⌒ㅠ⌒)┏  쿄쿄~
    u"\u3131(T\u30FCT)\u250C  \uC5B4\uCA54\uC218 \uC5C6\uC796\uC544?", // ㄱ(TーT)┌  어쩔수 없잖아?
    u"\u30FD(\uFF40\u0414\u00B4)\u30CE \uBB50?",                       // ヽ(｀Д´)ノ 뭐?
    u"(\u00B4\u30FB\u03C9\u30FB\uFF40) \uD79D~",                       // (´・ω・｀) 힝~
    u"(\u2032\u3078\uFF40  )   \uC5B4\uD751~ ",                        // (′へ｀  )   어흑~
    u"(\u00B4\uFF65_\uFF65`)  \uC74C....",                             // (´･_･`)  음....
    u"_( \u3161\u03C9\u3161 )_  \uC544~ \uD53C\uACE4\uD574...", // _( ㅡωㅡ )_  아~ 피곤해...
    u"~( ^\u03B8^)\u30CE  \uB784\uB77C~",                       // ~( ^θ^)ノ  랄라~
    u"( ^   , ^) ~\u266C  \uB8F0\uB8E8\uB784\uB77C~",           // ( ^   , ^) ~♬  룰루랄라~
    u"((//\u2207//))  \uBD80\uB044~ \uBD80\uB044~",             // ((//∇//))  부끄~ 부끄~
    u"\uFF3C(\u00B4 \u2207`)\u30CE  \uC57C\uD638~",             // ＼(´ ∇`)ノ  야호~
    u"\uFF3F|\uFFE3|\u25CB ...\uD138\uC369!!!",                 // ＿|￣|○ ...털썩!!!
    u"\uFF3F|\uFFE3|( \u2022 \u00B8\u2022)\" ... \uBD88\uB800\uB2C8?", // ＿|￣|( • ¸•)" ... 불렀니?
    // へ(￣∇￣へ) ...   살.금.살.금...
    u"\u3078(\uFFE3\u2207\uFFE3\u3078) ...   \uC0B4.\uAE08.\uC0B4.\uAE08...",
    // ε=ε=ε=ε=ε=┌(; ￣◇￣)┘  후다닥~
    u"\u03B5=\u03B5=\u03B5=\u03B5=\u03B5=\u250C(; \uFFE3\u25C7\uFFE3)\u2518  \uD6C4\uB2E4\uB2E5~",
    u"(^_\u2212)\u2212\u2606  \uC719\uD06C~ (*'-\u2312*)~\u2661 ", // (^_−)−☆  윙크~ (*'-⌒*)~♡
    // (ノ ゜Д゜)ノ  잠깐만 기다려봐...
    u"(\u30CE \u309C\u0414\u309C)\u30CE  \uC7A0\uAE50\uB9CC \uAE30\uB2E4\uB824\uBD10...",
    u"(\uFFE3\u3002 \uFFE3)y-~~  \uC5FD\uC138\uC5EC?",        // (￣。 ￣)y-~~  엽세여?
    u"d=(\u2265\u2207\u2264)=b  \uC88B\uC544! \uB2EC\uB824~", // d=(≥∇≤)=b  좋아! 달려~
};

// cbNumbers: Circled numbers 1-15, Roman numerals 1-10, fractions, superscripts.
constexpr std::array<Text, 39> kNumbers{
    u"\uC22B\uC790", // 숫자
    u"\u2460",       // ①
    u"\u2461",       // ②
    u"\u2462",       // ③
    u"\u2463",       // ④
    u"\u2464",       // ⑤
    u"\u2465",       // ⑥
    u"\u2466",       // ⑦
    u"\u2467",       // ⑧
    u"\u2468",       // ⑨
    u"\u2469",       // ⑩
    u"\u246A",       // ⑪
    u"\u246B",       // ⑫
    u"\u246C",       // ⑬
    u"\u246D",       // ⑭
    u"\u246E",       // ⑮
    u"\u2160",       // Ⅰ
    u"\u2161",       // Ⅱ
    u"\u2162",       // Ⅲ
    u"\u2163",       // Ⅳ
    u"\u2164",       // Ⅴ
    u"\u2165",       // Ⅵ
    u"\u2166",       // Ⅶ
    u"\u2167",       // Ⅷ
    u"\u2168",       // Ⅸ
    u"\u2169",       // Ⅹ
    u"\u00BC",       // ¼
    u"\u00BD",       // ½
    u"\u00BE",       // ¾
    u"\u2153",       // ⅓
    u"\u2154",       // ⅔
    u"\u215B",       // ⅛
    u"\u215C",       // ⅜
    u"\u215D",       // ⅝
    u"\u215E",       // ⅞
    u"\u215F",       // ⅟
    u"\u00B9",       // ¹
    u"\u00B2",       // ²
    u"\u00B3",       // ³
};

// cbMath: Mathematical signs; entry 2 is the minus sign U+2212.
constexpr std::array<Text, 45> kMath{
    u"\uC218\uD559", // 수학
    u"+",
    u"\u2212", // −
    u"\u00D7", // ×
    u"\u00F7", // ÷
    u"=",
    u"\u2260", // ≠
    u"\u2248", // ≈
    u"\u2261", // ≡
    u"\u00B1", // ±
    u"\u2200", // ∀
    u"\u2203", // ∃
    u"\u2208", // ∈
    u"\u220B", // ∋
    u"\u220F", // ∏
    u"\u2211", // ∑
    u"\u221A", // √
    u"\u221B", // ∛
    u"\u221C", // ∜
    u"\u221E", // ∞
    u"\u221F", // ∟
    u"\u2220", // ∠
    u"\u2221", // ∡
    u"\u2222", // ∢
    u"\u2227", // ∧
    u"\u2228", // ∨
    u"\u2229", // ∩
    u"\u222A", // ∪
    u"\u222B", // ∫
    u"\u222C", // ∬
    u"\u222E", // ∮
    u"\u2234", // ∴
    u"\u2237", // ∷
    u"\u223D", // ∽
    u"\u2264", // ≤
    u"\u2265", // ≥
    u"\u2266", // ≦
    u"\u2267", // ≧
    u"\u2282", // ⊂
    u"\u2283", // ⊃
    u"\u2286", // ⊆
    u"\u2287", // ⊇
    u"\u22BF", // ⊿
    u"\u212E", // ℮
    u"\u2202", // ∂
};

// cbMusical: Musical signs.
constexpr std::array<Text, 7> kMusical{
    u"\uC74C\uD45C", // 음표
    u"\u2669",       // ♩
    u"\u266A",       // ♪
    u"\u266B",       // ♫
    u"\u266C",       // ♬
    u"\u266F",       // ♯
    u"\u266D",       // ♭
};

// cbArrows: Left, right, up, down, then the others.
constexpr std::array<Text, 13> kArrows{
    u"\uD654\uC0B4\uD45C", // 화살표
    u"\u2190",             // ←
    u"\u2192",             // →
    u"\u2191",             // ↑
    u"\u2193",             // ↓
    u"\u2194",             // ↔
    u"\u2195",             // ↕
    u"\u2196",             // ↖
    u"\u2197",             // ↗
    u"\u2198",             // ↘
    u"\u2199",             // ↙
    u"\u21D2",             // ⇒
    u"\u21D4",             // ⇔
};

// cbLines: Box drawing: light 1-11, heavy 12-22, double 23-33.
constexpr std::array<Text, 34> kLines{
    u"\uC120", // 선
    u"\u250C", // ┌
    u"\u2500", // ─
    u"\u2510", // ┐
    u"\u2502", // │
    u"\u2514", // └
    u"\u2518", // ┘
    u"\u251C", // ├
    u"\u2524", // ┤
    u"\u252C", // ┬
    u"\u2534", // ┴
    u"\u253C", // ┼
    u"\u250F", // ┏
    u"\u2501", // ━
    u"\u2513", // ┓
    u"\u2503", // ┃
    u"\u2517", // ┗
    u"\u251B", // ┛
    u"\u2523", // ┣
    u"\u252B", // ┫
    u"\u2533", // ┳
    u"\u253B", // ┻
    u"\u254B", // ╋
    u"\u2554", // ╔
    u"\u2550", // ═
    u"\u2557", // ╗
    u"\u255A", // ╚
    u"\u255D", // ╝
    u"\u2551", // ║
    u"\u2560", // ╠
    u"\u2562", // ╢
    u"\u2566", // ╦
    u"\u2569", // ╩
    u"\u256C", // ╬
};

// cbShapes: Blocks and geometric shapes; entry 50 is the degree sign.
constexpr std::array<Text, 51> kShapes{
    u"\uB3C4\uD615", // 도형
    u"\u2580",       // ▀
    u"\u2581",       // ▁
    u"\u2582",       // ▂
    u"\u2583",       // ▃
    u"\u2584",       // ▄
    u"\u2585",       // ▅
    u"\u2586",       // ▆
    u"\u2587",       // ▇
    u"\u2588",       // █
    u"\u2591",       // ░
    u"\u2592",       // ▒
    u"\u2593",       // ▓
    u"\u25A0",       // ■
    u"\u25A1",       // □
    u"\u25A2",       // ▢
    u"\u25A3",       // ▣
    u"\u25A4",       // ▤
    u"\u25A5",       // ▥
    u"\u25A6",       // ▦
    u"\u25A7",       // ▧
    u"\u25A8",       // ▨
    u"\u25A9",       // ▩
    u"\u25B0",       // ▰
    u"\u25B1",       // ▱
    u"\u25B2",       // ▲
    u"\u25BC",       // ▼
    u"\u25B3",       // △
    u"\u25BD",       // ▽
    u"\u25B6",       // ▶
    u"\u25C0",       // ◀
    u"\u25B7",       // ▷
    u"\u25C1",       // ◁
    u"\u25BA",       // ►
    u"\u25C4",       // ◄
    u"\u25C6",       // ◆
    u"\u25C7",       // ◇
    u"\u25C8",       // ◈
    u"\u25E2",       // ◢
    u"\u25E3",       // ◣
    u"\u25E4",       // ◤
    u"\u25E5",       // ◥
    u"\u25EA",       // ◪
    u"\u25EB",       // ◫
    u"\u25CB",       // ○
    u"\u25CE",       // ◎
    u"\u25D0",       // ◐
    u"\u25D1",       // ◑
    u"\u25CF",       // ●
    u"\u25AC",       // ▬
    u"\u00B0",       // °
};

// Greeting templates, one line per element, without line breaks.

// SpeedButton128 "Merry X-Mas 새해도 복많이".
constexpr std::array<Text, 5> kSpeedButton128Lines{
    u"\u2606__\u2606 Merry.:*",                     // ☆__☆ Merry.:*
    u"\u2592\u2592\u2592 X-Mas\u2606",              // ▒▒▒ X-Mas☆
    u"\u2503 \uD589\uBCF5*.:",                      // ┃ 행복*.:
    u"\u2503\u2661\u2517\u2513\uC0C8\uD574\uB3C4",  // ┃♡┗┓새해도
    u"\u2517\u2501\u2501\u251B\uBCF5\uB9CE\uC774!", // ┗━━┛복많이!
};

// SpeedButton131 "Nice Day".
constexpr std::array<Text, 5> kSpeedButton131Lines{
    u".*\"\"\"*..*\"\"\"*.",
    u"*\"_\u2592\u2592\u2592\u2592_\u2605*", // *"_▒▒▒▒_★*
    u"*. (* ^-^ ) /.*",
    u" *    \u25B6\u25C0  / *", //  *    ▶◀  / *
    u"Have A Nice Day!",
};

// SpeedButton130 "더위야 물럿거라": four lines only.
// The caption writes 물럿거라 with U+B7FF, line 3 물렀거라! with U+B800.
constexpr std::array<Text, 4> kSpeedButton130Lines{
    u"   \u25BC ~~~~~",                          //    ▼ ~~~~~
    u"\u25B6\u2299\u25C0 ~~ \uB354\uC704\uC57C", // ▶⊙◀ ~~ 더위야
    u"   \u25B2 ~~~~~\uBB3C\uB800\uAC70\uB77C!", //    ▲ ~~~~~물렀거라!
    // 오늘 하루 시원하게 보내세여
    u"\uC624\uB298 \uD558\uB8E8 \uC2DC\uC6D0\uD558\uAC8C \uBCF4\uB0B4\uC138\uC5EC",
};

// SpeedButton137 "최고예요".
constexpr std::array<Text, 5> kSpeedButton137Lines{
    u"  \u2606 \u250F\u2513",                           //   ☆ ┏┓
    u"\u250F\u2501\u253B\u252B",                        // ┏━┻┫
    u"\u2523\u2501   \u2503 \uCD5C\uACE0\uC608\uC694!", // ┣━   ┃ 최고예요!
    u"\u2523\u2501   \u2503",                           // ┣━   ┃
    u"\u2517\u2501\u2501\u251B",                        // ┗━━┛
};

// SpeedButton13212 "당신을 위해 기도합니다".
constexpr std::array<Text, 5> kSpeedButton13212Lines{
    u"*  \u250F\u2513*",                                 // *  ┏┓*
    u"\u250F\u2501\u2605\u2501\u2513\uB2F9\uC2E0\uC744", // ┏━★━┓당신을
    u"\u2517\u2501\u2606\u2501\u251B\uC704\uD574",       // ┗━☆━┛위해
    u"*  \u2503\u2503*  \uAE30\uB3C4",                   // *  ┃┃*  기도
    u" * \u2517\u251B * \uD560\uAED8\uC694!",            //  * ┗┛ * 할께요!
};

// SpeedButton129 "생일 축하해요".
constexpr std::array<Text, 5> kSpeedButton129Lines{
    u"      \u2660\u2660\u2660\u2660",                 //       ♠♠♠♠
    u"     \u203Biiiiiiii\u203B",                      //      ※iiiiiiii※
    u"\u203B\u250F\u2663:\uCD95:\u2663\u2513\u203B",   // ※┏♣:축:♣┓※
    u"\u250F\"\u2605\uC0DD\u2661\uC77C\u2605\"\u2513", // ┏"★생♡일★"┓
    u" \uC0DD\uC77C\uCD95\uD558\uD569\uB2C8\uB2E4",    //  생일축하합니다
};

// SpeedButton134 "합격 축하".
constexpr std::array<Text, 5> kSpeedButton134Lines{
    u"\u250F\u2501\u2501\u2501\u2501\u2501\u2501\u2501\u2513", // ┏━━━━━━━┓
    u"\u2503\u2661 \uD569\uACA9\uCD95\uD558! \u2661\u2503",    // ┃♡ 합격축하! ♡┃
    u"\u2517\u2501\u2501\u2501\u2533\u2501\u2501\u2501\u251B", // ┗━━━┳━━━┛
    u" \" /)/)   \u2503 ~\u2606",                              //  " /)/)   ┃ ~☆
    u"\u2605(*') \uCD5C\uACE0! \uCD5C\uACE0!",                 // ★(*') 최고! 최고!
};

// SpeedButton133 "결혼 축하합니다".
constexpr std::array<Text, 5> kSpeedButton133Lines{
    u"    _l*l_     _(*)_",
    u"@(^.^)@*(^-^)*",
    u"   \u25B6*\u25C0    /&&&\uFF3C", //    ▶*◀    /&&&＼
    u"----------------------",
    u"\uACB0\uD63C \uCD95\uD558\uD569\uB2C8\uB2E4", // 결혼 축하합니다
};

// SpeedButton135 "고맙습니다".
constexpr std::array<Text, 5> kSpeedButton135Lines{
    u" .*\"\"\"*..*\"\"\"*.",
    u"*  + s\u25B6\u25C0s + *",                     // *  + s▶◀s + *
    u"*\u2661S(^\u3161^)S\u2661*",                  // *♡S(^ㅡ^)S♡*
    u"*\u250Fo\u2501\u2501\u2501\u2501o\u2513*",    // *┏o━━━━o┓*
    u" \u2538\uACE0\uB9D9\uC2B5\uB2C8\uB2E4\u2538", //  ┸고맙습니다┸
};

// SpeedButton136 "미안 미안해".
constexpr std::array<Text, 5> kSpeedButton136Lines{
    u" \u2661\u2661  \u2661\u2661",        //  ♡♡  ♡♡
    u"\u2661 \uBBF8\u2661\uC548 \u2661",   // ♡ 미♡안 ♡
    u" \u2661\uBBF8\uC548\uD574\u2661",    //  ♡미안해♡
    u"   \u2661  \u2661",                  //    ♡  ♡
    u"\u3160.\u3160 \u2661 \u3160.\u3160", // ㅠ.ㅠ ♡ ㅠ.ㅠ
};

} // namespace texts

const std::array<CharButton, 70> kGeneralPage{{
    // Row 1, y = 7.
    {"SpeedButton6", 11, 7, u"\u00B6", u"\uB2E8\uB77D (Pilcrow)"}, // ¶ 단락 (Pilcrow)
    {"SpeedButton1", 43, 7, u"\u00A7", u"\uC808 (Section)"},       // § 절 (Section)
    {"SpeedButton2", 75, 7, u"\u00A9", {}},                        // ©
    {"SpeedButton3", 107, 7, u"\u00AE", {}},                       // ®
    {"SpeedButton18", 139, 7, u"\u2122", {}},                      // ™
    {"SpeedButton7", 171, 7, u"\u00AA", {}},                       // ª
    {"SpeedButton8", 203, 7, u"\u00BA", {}},                       // º
    {"SpeedButton41", 235, 7, u"\u2116", {}},                      // №
    {"SpeedButton13", 267, 7, u"\u261C", {}},                      // ☜
    {"SpeedButton19", 299, 7, u"\u261E", {}},                      // ☞
    {"SpeedButton77", 331, 7, u"\u221A", {}},                      // √
    {"SpeedButton72", 363, 7, u"\u0393", {}},                      // Γ
    {"SpeedButton100", 395, 7, u"\u03A3", {}},                     // Σ
    {"SpeedButton101", 428, 7, u"\u212B", {}},                     // Å
    // Row 2, y = 39.
    {"SpeedButton42", 11, 39, u"\u2121", {}},  // ℡
    {"SpeedButton9", 43, 39, u"\u260E", {}},   // ☎
    {"SpeedButton10", 75, 39, u"\u260F", {}},  // ☏
    {"SpeedButton24", 107, 39, u"\u2665", {}}, // ♥
    {"SpeedButton25", 139, 39, u"\u2661", {}}, // ♡
    {"SpeedButton21", 171, 39, u"\u263B", {}}, // ☻
    {"SpeedButton27", 203, 39, u"\u263A", {}}, // ☺
    {"SpeedButton11", 235, 39, u"\u2605", {}}, // ★
    {"SpeedButton12", 267, 39, u"\u2606", {}}, // ☆
    {"SpeedButton22", 299, 39, u"\u2640", {}}, // ♀
    {"SpeedButton23", 331, 39, u"\u2642", {}}, // ♂
    {"SpeedButton88", 363, 39, u"\u263C", {}}, // ☼
    {"SpeedButton98", 395, 39, u"\u2025", {}}, // ‥
    {"SpeedButton99", 428, 39, u"\u2026", {}}, // …
    // Row 3, y = 69.
    {"SpeedButton31", 11, 69, u"\u2668", {}},  // ♨
    {"SpeedButton29", 43, 69, u"\u2660", {}},  // ♠
    {"SpeedButton30", 75, 69, u"\u2663", {}},  // ♣
    {"SpeedButton32", 107, 69, u"\u2666", {}}, // ♦
    {"SpeedButton92", 139, 69, u"\u25C7", {}}, // ◇
    {"SpeedButton94", 171, 69, u"\u2039", {}}, // ‹
    {"SpeedButton95", 203, 69, u"\u203A", {}}, // ›
    {"SpeedButton33", 235, 69, u"\u226A", {}}, // ≪
    {"SpeedButton34", 267, 69, u"\u226B", {}}, // ≫
    {"SpeedButton35", 299, 69, u"\u3010", {}}, // 【
    {"SpeedButton36", 331, 69, u"\u3011", {}}, // 】
    {"SpeedButton37", 363, 69, u"\u300E", {}}, // 『
    {"SpeedButton38", 395, 69, u"\u300F", {}}, // 』
    // ‰ 마일당 (Per Mille)
    {"SpeedButton20", 428, 69, u"\u2030", u"\uB9C8\uC77C\uB2F9 (Per Mille)"},
    // Row 4, y = 100.
    {"SpeedButton57", 11, 100, u"\u203B", {}},  // ※
    {"SpeedButton93", 43, 100, u"\u2664", {}},  // ♤
    {"SpeedButton96", 75, 100, u"@", {}},       // @
    {"SpeedButton48", 107, 100, u"\u25C8", {}}, // ◈
    {"SpeedButton44", 139, 100, u"\u00BF", {}}, // ¿
    {"SpeedButton45", 171, 100, u"\u00A1", {}}, // ¡
    {"SpeedButton46", 203, 100, u"\u203C", {}}, // ‼
    {"SpeedButton49", 235, 100, u"\u02D0", {}}, // ː
    {"SpeedButton50", 267, 100, u"\u201B", {}}, // ‛
    {"SpeedButton51", 299, 100, u"\u201C", {}}, // “
    {"SpeedButton52", 331, 100, u"\u201D", {}}, // ”
    {"SpeedButton53", 363, 100, u"\u2020", {}}, // †
    {"SpeedButton54", 395, 100, u"\u2021", {}}, // ‡
    {"SpeedButton90", 428, 100, u"\u203E", {}}, // ‾
    // Row 5, y = 135.
    {"SpeedButton28", 11, 135, u"\u2022", u"Bullet"}, // •
    // µ 마이크로 (Micro)
    {"SpeedButton67", 43, 135, u"\u00B5", u"\uB9C8\uC774\uD06C\uB85C (Micro)"},
    {"SpeedButton62", 75, 135, u"\u2113", {}},                            // ℓ
    {"SpeedButton64", 107, 135, u"\u2126", u"\uC624\uC634 (Ohm)"},        // Ω 오옴 (Ohm)
    {"SpeedButton66", 139, 135, u"\u2105", u"Care of"},                   // ℅
    {"SpeedButton68", 171, 135, u"\u2103", u"\uC12D\uC528 (Celsius)"},    // ℃ 섭씨 (Celsius)
    {"SpeedButton97", 203, 135, u"\u2109", u"\uD654\uC528 (Fahrenheit)"}, // ℉ 화씨 (Fahrenheit)
    {"SpeedButton89", 235, 135, u"\u20A3", u"\uD504\uB791\uD06C (Franc)"}, // ₣ 프랑크 (Franc)
    {"SpeedButton91", 267, 135, u"\u20AC", u"\uC720\uB85C (Euro)"},        // € 유로 (Euro)
    {"SpeedButton69", 299, 135, u"\u00A2", u"\uC13C\uD2B8 (Cent)"},        // ¢ 센트 (Cent)
    {"SpeedButton4", 331, 135, u"\u20A9", u"\uC6D0 (Won)"},                // ₩ 원 (Won)
    {"SpeedButton71", 363, 135, u"\uFFE5", u"\uC60C (Yen)"},               // ￥ 옌 (Yen)
    {"SpeedButton87", 395, 135, u"\u00A3", u"\uD30C\uC6B4\uB4DC (Pound)"}, // £ 파운드 (Pound)
    {"SpeedButton73", 428, 135, u"\u20A4", u"\uB9AC\uB77C (Lira)"},        // ₤ 리라 (Lira)
}};

const std::array<CharButton, 56> kFacePage{{
    // Row "눈" (eyes), y = 10.
    {"SpeedButton102", 42, 10, u"\u263C", {}},       // ☼
    {"SpeedButton15", 74, 10, u"\u2299", {}},        // ⊙
    {"SpeedButton84", 106, 10, u"\u0298", {}},       // ʘ
    {"SpeedButton74", 138, 10, u"\u03A6", {}},       // Φ
    {"SpeedButton39", 170, 10, u"\u0398", {}},       // Θ
    {"SpeedButton81", 202, 10, u"\u0275", {}},       // ɵ
    {"SpeedButton47", 234, 10, u"\u00D5", {}},       // Õ
    {"SpeedButton105", 266, 10, u"\u2202", {}},      // ∂
    {"SpeedButton83", 298, 10, u"\u00F2\u00F3", {}}, // òó
    {"SpeedButton26", 330, 10, u"\u00B7", {}},       // ·
    {"SpeedButton104", 362, 10, u"\u2040", {}},      // ⁀
    {"SpeedButton59", 394, 10, u"\u2312", {}},       // ⌒
    {"SpeedButton55", 426, 10, u"\u203E", {}},       // ‾
    // Row "코" (nose), y = 51.
    {"SpeedButton80", 42, 51, u"\u03C2", {}},   // ς
    {"SpeedButton78", 74, 51, u"\u06F5", {}},   // ۵
    {"SpeedButton82", 106, 51, u"\u00BF", {}},  // ¿
    {"SpeedButton40", 138, 51, u"\u2020", {}},  // †
    {"SpeedButton58", 170, 51, u"\u06BA", {}},  // ں
    {"SpeedButton79", 202, 51, u"\u3072", {}},  // ひ
    {"SpeedButton75", 234, 51, u"\u03C9", {}},  // ω
    {"SpeedButton56", 266, 51, u"\u3057", {}},  // し
    {"SpeedButton43", 298, 51, u"\u30EC", {}},  // レ
    {"SpeedButton114", 330, 51, u"\u304F", {}}, // く
    {"SpeedButton85", 362, 51, u"\u03B6", {}},  // ζ
    {"SpeedButton112", 394, 51, u"\u25C7", {}}, // ◇
    {"SpeedButton113", 426, 51, u"\u03B3", {}}, // γ
    // Row "입" (mouth), y = 93.
    {"SpeedButton14", 42, 93, u"\u2206", {}},   // ∆
    {"SpeedButton16", 74, 93, u"\u2207", {}},   // ∇
    {"SpeedButton63", 106, 93, u"\u24DE", {}},  // ⓞ
    {"SpeedButton61", 138, 93, u"\u2302", {}},  // ⌂
    {"SpeedButton70", 170, 93, u"\u03B8", {}},  // θ
    {"SpeedButton86", 202, 93, u"\u03A3", {}},  // Σ
    {"SpeedButton115", 234, 93, u"\u0437", {}}, // з
    {"SpeedButton117", 266, 93, u"\u3063", {}}, // っ
    {"SpeedButton116", 298, 93, u"\u3078", {}}, // へ
    {"SpeedButton119", 330, 93, u"\uFBAF", {}}, // ﮯ
    {"SpeedButton121", 362, 93, u"\u03CC", {}}, // ό
    {"SpeedButton120", 394, 93, u"\u03B4", {}}, // δ
    {"SpeedButton118", 426, 93, u"\u032C", {}}, // <U+032C>
    // Row "기타" (others), y = 134.
    {"SpeedButton103", 42, 134, u"\u00D6", {}},  // Ö
    {"SpeedButton108", 74, 134, u"\u220F", {}},  // ∏
    {"SpeedButton107", 106, 134, u"\u2235", {}}, // ∵
    {"SpeedButton106", 138, 134, u"\u22A5", {}}, // ⊥
    {"SpeedButton111", 170, 134, u"\u00AC", {}}, // ¬
    {"SpeedButton110", 202, 134, u"\u30E1", {}}, // メ
    {"SpeedButton109", 234, 134, u"\u0110", {}}, // Đ
    {"SpeedButton127", 266, 134, u"\u0393", {}}, // Γ
    {"SpeedButton126", 298, 134, u"\u0414", {}}, // Д
    {"SpeedButton125", 330, 134, u"\u05E1", {}}, // ס
    {"SpeedButton124", 362, 134, u"\uF005", {}}, // <U+F005>
    {"SpeedButton123", 394, 134, u"\uFEC1", {}}, // ﻁ
    {"SpeedButton122", 426, 134, u"\u0669", {}}, // ٩
    // Outside the grid, reaching past the page's right edge.
    {"SpeedButton60", 460, 7, u"\u0669", {}},   // ٩
    {"SpeedButton5", 460, 71, u"\u03B6", {}},   // ζ
    {"SpeedButton17", 460, 102, u"\u03B7", {}}, // η
    {"SpeedButton76", 460, 134, u"\u03B5", {}}, // ε
}};

const std::array<RowLabel, 4> kFacePageLabels{{
    {"Label2", 21, 16, 12, 14, u"\uB208"},       // 눈
    {"Label3", 21, 58, 12, 14, u"\uCF54"},       // 코
    {"Label4", 21, 99, 12, 14, u"\uC785"},       // 입
    {"Label7", 9, 141, 24, 14, u"\uAE30\uD0C0"}, // 기타
}};

const std::array<Separator, 3> kFacePageSeparators{{
    {"Bevel4", 42, 44, 414, 2},
    {"Bevel5", 42, 85, 414, 2},
    {"Bevel6", 42, 127, 414, 2},
}};

const DropDownList& dropDownList(std::string_view name)
{
    for (const DropDownList& list : kDropDownLists) {
        if (list.name == name)
            return list;
    }
    throw std::out_of_range("catalogue: no drop-down list named " + std::string(name));
}

constexpr bool eachListTakesTheFocusOnce()
{
    return std::ranges::all_of(kDropDownLists, [](const DropDownList& list) {
        return std::ranges::count(kTabOrder, list.name) == 1;
    });
}
static_assert(eachListTakesTheFocusOnce(), "kTabOrder must name each drop-down list once");

const std::array<std::u16string_view, 13> kAccentLetters{
    u"\u00E0", // à
    u"\u00E1", // á
    u"\u00E2", // â
    u"\u00E3", // ã
    u"\u00E9", // é
    u"\u00EA", // ê
    u"\u00ED", // í
    u"\u00F3", // ó
    u"\u00F4", // ô
    u"\u00F5", // õ
    u"\u00FA", // ú
    u"\u00FC", // ü
    u"\u00E7", // ç
};

const std::array<std::u16string_view, 2> kLatinWordEndings{
    u"\u00E7\u00E3o",  // ção
    u"\u00E7\u00F5es", // ções
};

const std::array<std::u16string_view, 30> kSpecialSymbols{
    u"\u00AA",  // ª
    u"\u00BA",  // º
    u"\u2116",  // №
    u"\u260E",  // ☎
    u"\u2605",  // ★
    u"\u261C",  // ☜
    u"\u261E",  // ☞
    u"\u221A",  // √
    u"\u203B",  // ※
    u"\u25BA",  // ►
    u"\u00A7",  // §
    u"\u25A0",  // ■
    u"\u25A8",  // ▨
    u"\u25A6",  // ▦
    u"\u25B7",  // ▷
    u"\u03B8",  // θ
    u"\u2299",  // ⊙
    u"\u25C8",  // ◈
    u"\u00F7",  // ÷
    u"\u221E",  // ∞
    u"\u226A",  // ≪
    u"\u226B",  // ≫
    u"\u300E",  // 『
    u"\u300F",  // 』
    u"\u3010 ", // 【
    u" \u3011", //  】
    u"\u2668",  // ♨
    u"\u2022",  // •
    u"\u00B0",  // °
    u"\u2103",  // ℃
};

} // namespace catalogue
