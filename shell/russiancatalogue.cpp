/*
 * Holds the terminal texts as English and Russian pairs in one constant table and hands out a view
 * of it. Translated walks that view from the top and takes the first entry that equals the text
 * or, having %1, matches it as a pattern. A text that no entry fits stays English, so a key must
 * follow the printed text character by character.
 */
#include "shell/russiancatalogue.h"

namespace shell {
namespace {

constexpr CatalogueEntry kEntries[] = {
    // --help
    {"Usage:", "Использование:"},
    {"Options:", "Параметры:"},
    {"DIR", "ПАПКА"},
    {"work in DIR (created when missing) instead of the folder \"Тесты\" in your documents "
     "folder",
     "работать в папке ПАПКА (она создаётся, если её нет), а не в папке «Тесты» в папке "
     "документов"},
    {"record each finished attempt in DIR/LOGIN.csv, a file of the student's own (time, "
     "login, full name, computer, test, score, questions answered and in the test); "
     "'quizfile\u00a0results\u00a0DIR' reads the class's table",
     "записывать каждую законченную попытку в ПАПКА/ЛОГИН.csv, свой файл у каждого ученика "
     "(время, логин, полное имя, компьютер, тест, баллы, вопросов отвечено и всего в тесте); "
     "«quizfile\u00a0results\u00a0ПАПКА» читает таблицу класса"},
    {"each attempt takes the questions, and each question's options, in a new random order",
     "каждая попытка берёт вопросы и варианты каждого вопроса в новом случайном порядке"},
    {"as --shuffle, the order made from the number N every attempt",
     "как --shuffle, но порядок каждой попытки строится из числа\u00a0N"},
    {"take an exam: the test's files are opened, and the attempt scored and recorded, by "
     "the exam helper alone, as /etc/quizsmith/exam.conf says",
     "пройти экзамен: файлы теста открывает, попытку оценивает и записывает только помощник "
     "экзамена, как велит\u00a0/etc/quizsmith/exam.conf"},
    {"show this help and exit", "показать эту справку и выйти"},
    {"show the version and exit", "показать версию и выйти"},
    {"The editor of multiple-choice tests.", "Редактор тестов с выбором ответа."},
    {"The runner of multiple-choice tests.", "Программа прохождения тестов с выбором ответа."},
    // A command line refused; the first four are Qt's own parser's words.
    {"Unknown option '%1'.", "Неизвестный параметр «%1»."},
    {"Unknown options: %1.", "Неизвестные параметры: %1."},
    {"Missing value after '%1'.", "Нет значения после «%1»."},
    {"Unexpected value after '%1'.", "Лишнее значение после «%1»."},
    {"unexpected argument '%1'", "лишний аргумент «%1»"},
    {"--folder needs a folder name", "для --folder нужно имя папки"},
    {"--results needs a folder name", "для --results нужно имя папки"},
    {"--shuffle-seed needs a whole number from 0 up", "для --shuffle-seed нужно целое число от 0"},
    {"--exam takes neither --results nor --shuffle-seed: the exam helper keeps the results "
     "and deals the order",
     "--exam не сочетается с --results и --shuffle-seed: результаты записывает и порядок "
     "вопросов выбирает помощник экзамена"},
    {"Try '%1 --help' for more information.", "Подробнее: «%1 --help»."},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const CatalogueEntry> RussianCatalogue() { return kEntries; }

}  // namespace shell
