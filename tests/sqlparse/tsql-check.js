'use strict';
// Syntax check of SQL Server (T-SQL) text with node-sql-parser, dialect "transactsql".
//
// No SQL Server runs on the development and CI machines, so the server form of
// Kidora's statements and of the scripts in db/sql/sqlserver/ is checked by this
// parser. A few constructs that are valid T-SQL are missing from the parser's
// grammar; `prepare` rewrites exactly those (listed below) and nothing else.
//
// The parser also has a loose fallback rule that reads unknown words as variable
// assignments ("CREATE VIEW ..." "parses" that way), so a statement only passes
// when the parser returns exactly one statement of the kind its leading keywords
// announce.

const PARSE_OPTIONS = { database: 'transactsql' };

// Loads the parser; returns null when `npm ci --prefix tests/sqlparse` has not run.
function loadParser() {
    try {
        const { Parser } = require('node-sql-parser');
        return new Parser();
    } catch (e) {
        if (e && e.code === 'MODULE_NOT_FOUND')
            return null;
        throw e;
    }
}

// Splits T-SQL text into pieces of code, string literals ('..' with '' inside),
// bracketed or double-quoted identifiers and comments (-- and nested /* */), so
// that rewrites and splits never touch the inside of a literal or a comment.
function scan(text) {
    const pieces = [];
    let code = '';
    const flush = () => {
        if (code) pieces.push({ kind: 'code', text: code });
        code = '';
    };
    let i = 0;
    while (i < text.length) {
        const c = text[i];
        const next = text[i + 1];
        let end = -1;
        let kind = null;
        if (c === '-' && next === '-') {
            kind = 'comment';
            end = text.indexOf('\n', i);
            end = end < 0 ? text.length : end;
        } else if (c === '/' && next === '*') {
            kind = 'comment';
            let depth = 0;
            end = i;
            while (end < text.length) {
                if (text.startsWith('/*', end)) { ++depth; end += 2; }
                else if (text.startsWith('*/', end)) { end += 2; if (--depth === 0) break; }
                else ++end;
            }
        } else if (c === '\'' || c === '[' || c === '"') {
            kind = c === '\'' ? 'literal' : 'name';
            const close = c === '[' ? ']' : c;
            end = i + 1;
            for (;;) {
                const at = text.indexOf(close, end);
                if (at < 0) { end = text.length; break; }
                if (text[at + 1] === close) { end = at + 2; continue; } // doubled: stays inside
                end = at + 1;
                break;
            }
        }
        if (kind === null) {
            code += c;
            ++i;
            continue;
        }
        flush();
        pieces.push({ kind, text: text.slice(i, end) });
        i = end;
    }
    flush();
    return pieces;
}

const join = (pieces) => pieces.map((p) => p.text).join('');

// The text with its comments turned into blanks.
function withoutComments(text) {
    return scan(text).map((p) => (p.kind === 'comment' ? ' ' : p.text)).join('').trim();
}

// Splits on a separator found in code only (";" between statements).
function splitCode(text, separator) {
    const parts = [''];
    for (const piece of scan(text)) {
        if (piece.kind !== 'code') {
            parts[parts.length - 1] += piece.text;
            continue;
        }
        const bits = piece.text.split(separator);
        parts[parts.length - 1] += bits[0];
        for (const bit of bits.slice(1)) parts.push(bit);
    }
    return parts;
}

// Statement kinds this check knows, by leading keywords, with the AST they must give.
const KINDS = [
    { re: /^(SELECT|WITH)\b/i, type: 'select', label: 'SELECT' },
    { re: /^INSERT\b/i, type: 'insert', label: 'INSERT' },
    { re: /^UPDATE\b/i, type: 'update', label: 'UPDATE' },
    { re: /^DELETE\b/i, type: 'delete', label: 'DELETE' },
    { re: /^CREATE\s+TABLE\b/i, type: 'create', keyword: 'table', label: 'CREATE TABLE' },
    { re: /^CREATE\s+(UNIQUE\s+)?((NON)?CLUSTERED\s+)?INDEX\b/i, type: 'create', keyword: 'index', label: 'CREATE INDEX' },
    { re: /^(CREATE(\s+OR\s+ALTER)?|ALTER)\s+VIEW\b/i, type: 'alter', keyword: 'view', label: 'CREATE VIEW' },
    { re: /^CREATE\s+DATABASE\b/i, type: 'create', keyword: 'database', label: 'CREATE DATABASE' },
    { re: /^USE\b/i, type: 'use', label: 'USE' },
    { re: /^IF\b/i, type: 'if', label: 'IF' },
    { re: /^DECLARE\b/i, type: 'declare', label: 'DECLARE' },
];

// Batches the parser cannot read at all: procedural bodies.
const BODY_RE = /^(CREATE(\s+OR\s+ALTER)?|ALTER)\s+(FUNCTION|TRIGGER|PROCEDURE|PROC)\s+([\w.\[\]]+)/i;

function kindOf(statement) {
    const text = withoutComments(statement);
    return KINDS.find((k) => k.re.test(text)) || null;
}

// The narrow rewrites of valid T-SQL that the transactsql grammar lacks. Each
// works on code pieces only, never inside literals, bracketed names or comments.
const NOT_BEFORE_TABLE_NAME = /\b(INTO|TABLE|ON|JOIN|FROM|UPDATE|REFERENCES)\s*$/i;
function prepare(statement) {
    // Comments become a blank, so that the words on either side stay apart.
    const pieces = scan(statement).map((p) => (p.kind === 'comment' ? { kind: 'code', text: ' ' } : p));
    for (const piece of pieces) {
        if (piece.kind !== 'code') continue;
        // 1. Named parameters ":NAME" become "@NAME". The program writes named
        //    parameters; Qt's ODBC driver sends them as "?" markers, which reach
        //    the server as parameters of sp_executesql (@P1, ...), so an @ variable
        //    is the server's own view of them. The parser would take ":NAME" only
        //    through a rule borrowed from other dialects.
        piece.text = piece.text.replace(/(^|[^\w:@]):([A-Za-z_]\w*)/g, '$1@$2');
        // 2. Three-part function names lose their database part: the grammar takes
        //    LATIHAN.dbo.SM17_COURSE as a table or column prefix but not
        //    LATIHAN.dbo.fnMKNAMASKS(...) as a function call. Table names (after
        //    FROM, JOIN, INTO, ...) keep all three parts and stay checked.
        piece.text = piece.text.replace(
            /\b([A-Za-z_]\w*)\.([A-Za-z_]\w*)\.([A-Za-z_]\w*)(\s*\()/g,
            (match, db, schema, name, paren, offset, whole) =>
                NOT_BEFORE_TABLE_NAME.test(whole.slice(0, offset)) ? match : `${schema}.${name}${paren}`);
        // 3. The order of an aggregate, STRING_AGG(..) WITHIN GROUP (ORDER BY ..),
        //    is dropped: the grammar has no WITHIN GROUP for STRING_AGG. Only an
        //    ORDER BY list without parentheses is dropped; anything else stays
        //    and fails.
        piece.text = piece.text.replace(/\s*\bWITHIN\s+GROUP\s*\(\s*ORDER\s+BY\s+[^()]*\)/gi, '');
        // 5. TRY_CAST(x AS t) becomes CAST(x AS t): the same syntax, which the
        //    grammar knows only under its older name.
        piece.text = piece.text.replace(/\bTRY_CAST\s*\(/gi, 'CAST(');
    }
    // 4. CREATE [OR ALTER] VIEW becomes ALTER VIEW: the grammar has only ALTER VIEW,
    //    whose syntax T-SQL shares with CREATE VIEW.
    let text = join(pieces).trim();
    text = text.replace(/^CREATE(\s+OR\s+ALTER)?\s+VIEW\b/i, 'ALTER VIEW');
    // 6. The text of a FOR XML PATH list, "FOR XML PATH(''), TYPE).value('.',
    //    'NVARCHAR(MAX)')", loses its ", TYPE" and the .value call: the grammar
    //    has FOR XML PATH but no XML methods. Only this exact form is rewritten.
    text = text.replace(/(FOR\s+XML\s+PATH\s*\(\s*''\s*\))\s*,\s*TYPE\s*\)\s*\.value\s*\(\s*'\.'\s*,\s*'NVARCHAR\(MAX\)'\s*\)/gi,
        '$1)');
    return text;
}

// SQLite syntax the transactsql grammar lets through but SQL Server refuses
// (or reads otherwise), looked for in code only, never inside literals.
const SQLITE_ONLY = [
    [/\bLIMIT\b/i, 'LIMIT (SQL Server: TOP n)'],
    [/\|\|/, '|| (SQL Server: +)'],
    [/\b(TRUE|FALSE)\b/i, 'TRUE/FALSE (SQL Server: 1/0)'],
    [/\bIFNULL\s*\(/i, 'IFNULL (SQL Server: ISNULL)'],
    [/\bstrftime\s*\(/i, 'strftime (SQL Server: CONVERT)'],
    [/\bGROUP_CONCAT\s*\(/i, 'GROUP_CONCAT (SQL Server: STRING_AGG)'],
];
function sqliteOnly(statement) {
    const code = scan(statement).filter((p) => p.kind === 'code').map((p) => p.text).join(' ');
    const found = SQLITE_ONLY.find(([re]) => re.test(code));
    return found ? `SQLite-only syntax: ${found[1]}` : null;
}

// Syntax of SQL Server 2016 and later: the editor and its scripts must work on
// SQL Server 2012, which refuses these. Looked for in code only.
const AFTER_2012 = [
    [/\bCREATE\s+OR\s+ALTER\b/i, 'CREATE OR ALTER (SQL Server 2016 SP1; 2012: a stub, then ALTER)'],
    [/\bDROP\s+\w+\s+IF\s+EXISTS\b/i, 'DROP ... IF EXISTS (SQL Server 2016; 2012: IF OBJECT_ID(..) IS NOT NULL)'],
    [/\bSTRING_AGG\s*\(/i, 'STRING_AGG (SQL Server 2017; 2012: FOR XML PATH)'],
    [/\bWITHIN\s+GROUP\b/i, 'WITHIN GROUP (SQL Server 2017)'],
    [/\bSTRING_SPLIT\s*\(/i, 'STRING_SPLIT (SQL Server 2016)'],
    [/\bSTRING_ESCAPE\s*\(/i, 'STRING_ESCAPE (SQL Server 2016)'],
    [/\bCONCAT_WS\s*\(/i, 'CONCAT_WS (SQL Server 2017)'],
    [/\bTRIM\s*\(/i, 'TRIM (SQL Server 2017; 2012: LTRIM(RTRIM(..)))'],
    [/\bTRANSLATE\s*\(/i, 'TRANSLATE (SQL Server 2017)'],
    [/\b(OPENJSON|JSON_VALUE|JSON_QUERY|JSON_MODIFY|ISJSON)\s*\(/i, 'JSON functions (SQL Server 2016)'],
    [/\bFOR\s+JSON\b/i, 'FOR JSON (SQL Server 2016)'],
    [/\bAT\s+TIME\s+ZONE\b/i, 'AT TIME ZONE (SQL Server 2016)'],
    [/\b(DATEDIFF_BIG|DATETRUNC|DATE_BUCKET|GENERATE_SERIES|GREATEST|LEAST|APPROX_COUNT_DISTINCT|SESSION_CONTEXT|COMPRESS|DECOMPRESS)\s*\(/i,
        'a function of SQL Server 2016 or later'],
];
function after2012(statement) {
    const code = scan(statement).filter((p) => p.kind === 'code').map((p) => p.text).join(' ');
    const found = AFTER_2012.find(([re]) => re.test(code));
    return found ? `not in SQL Server 2012: ${found[1]}` : null;
}

// Period numbers (JAM1, JAM2, JAMKE), day codes (KODEHR) and class codes
// (KODEKLS) are text in the schedule database; one old row that is not a
// number makes CAST or CONVERT to a number fail the whole statement on the
// server (error 245), where TRY_CAST gives NULL. SQLite never shows it.
const NUMBER_TYPE = '(TINYINT|SMALLINT|INT|INTEGER|BIGINT|NUMERIC|DECIMAL|FLOAT|REAL)\\b';
const TEXT_NUMBER_COLUMN = '(\\w+\\.)?(JAM1|JAM2|JAMKE|KODEHR|KODEKLS)\\b';
const PLAIN_CAST = [
    new RegExp(`(^|[^\\w])CAST\\s*\\(\\s*${TEXT_NUMBER_COLUMN}\\s+AS\\s+${NUMBER_TYPE}`, 'i'),
    new RegExp(`(^|[^\\w])CONVERT\\s*\\(\\s*${NUMBER_TYPE}\\s*,\\s*${TEXT_NUMBER_COLUMN}`, 'i'),
    // The same conversion done implicitly: period text compared with the
    // period number HARIJAMTDET.JAMKE (a SMALLINT on the server).
    /(^|[^\w(])(\w+\.)?JAM[12]\s*=\s*(\w+\.)?JAMKE\b/i,
    /(^|[^\w])(\w+\.)?JAMKE\s*=\s*(\w+\.)?JAM[12]\b(?!\s+AS)/i,
];
function plainNumberCast(statement) {
    const code = scan(statement).map((p) => (p.kind === 'code' ? p.text : ' ')).join('');
    const found = PLAIN_CAST.map((re) => re.exec(code)).find((m) => m);
    return found ? `CAST of period or code text to a number (use TRY_CAST): ${found[0].trim()}` : null;
}

// Text compared across the two databases: a LATIHAN (or QELWALIKK) column may
// carry a collation of its own, and then a comparison with a schedule column
// fails on the server (error 468) whatever the database defaults are. The side
// of the other database must say COLLATE DATABASE_DEFAULT. Columns are told
// apart by their qualifier: a table of another database, or its alias, is
// "foreign"; a table of the schedule database, or its alias, is "local". The
// number columns of the reference tables are left out: COLLATE is for text.
const FOREIGN_NUMBERS = new Set(['BARU', 'KODERAGAM', 'URUTFAK', 'CREDITHOURS', 'SKSTM', 'SKSPR',
    'UMUM', 'KIDOLBH1', 'SEMESTER', 'PENGALI', 'STARTDATE', 'ENDDATE']);
const NOT_ALIAS = new Set(['ON', 'WHERE', 'INNER', 'LEFT', 'RIGHT', 'FULL', 'OUTER', 'CROSS', 'JOIN',
    'GROUP', 'ORDER', 'UNION', 'SET', 'WITH', 'AS', 'AND', 'OR', 'HAVING']);
function tableAliases(code) {
    const foreign = new Set();
    const local = new Set();
    const keyword = [...NOT_ALIAS].join('|');
    const re = new RegExp('\\b(FROM|JOIN|UPDATE|INTO)\\s+((\\w+)\\.(\\w*)\\.)?(?:dbo\\.)?(\\w+)'
        + `(?:\\s+(?:AS\\s+)?(?!(?:${keyword})\\b)(\\w+))?`, 'gi');
    let m;
    while ((m = re.exec(code))) {
        const other = m[3] && /^(LATIHAN|QELWALIKK)$/i.test(m[3]);
        const names = [m[5].toUpperCase()];
        if (m[6] && !NOT_ALIAS.has(m[6].toUpperCase())) names.push(m[6].toUpperCase());
        for (const name of names) (other ? foreign : local).add(name);
    }
    // A derived table over another database's table: "(SELECT .. FROM LATIHAN..) AS X".
    const derived = /\bFROM\s+(LATIHAN|QELWALIKK)\.\w*\.\w+[^()]*\)\s+(?:AS\s+)?(\w+)/gi;
    while ((m = derived.exec(code))) foreign.add(m[2].toUpperCase());
    for (const name of foreign) local.delete(name);
    return { foreign, local };
}
const COLLATED = /^\s+COLLATE\s+DATABASE_DEFAULT\b/i;
function crossDatabaseCollation(statement) {
    const code = scan(statement).map((p) => (p.kind === 'code' ? p.text : (p.kind === 'name' ? p.text : ' ')))
        .join('').replace(/\[(\w+)\]/g, '$1');
    const { foreign, local } = tableAliases(code);
    if (foreign.size === 0) return null;
    const sideOf = (qualifier, column) => {
        const q = qualifier.toUpperCase();
        if (foreign.has(q)) return FOREIGN_NUMBERS.has(column.toUpperCase()) ? null : 'foreign';
        return local.has(q) ? 'local' : null;
    };
    const operand = '(\\w+)\\.(\\w+)((?:\\s+COLLATE\\s+\\w+)?)';
    const comparison = new RegExp(`${operand}\\s*(=|<>|!=)\\s*${operand}`, 'gi');
    let m;
    while ((m = comparison.exec(code))) {
        const left = sideOf(m[1], m[2]);
        const right = sideOf(m[5], m[6]);
        if (!left || !right || left === right) continue;
        const foreignCollate = left === 'foreign' ? m[3] : m[7];
        if (!COLLATED.test(foreignCollate))
            return `text compared across databases without COLLATE DATABASE_DEFAULT on the other database's side: ${m[0]}`;
    }
    // "a.X IN (SELECT b.Y FROM T ...)" with a and T in different databases.
    const inList = /(\w+)\.(\w+)((?:\s+COLLATE\s+\w+)?)\s+IN\s*\(\s*SELECT\s+(?:DISTINCT\s+)?(?:\w+\.)?(\w+)((?:\s+COLLATE\s+\w+)?)\s+FROM\s+((\w+)\.\w*\.)?(\w+)/gi;
    while ((m = inList.exec(code))) {
        const left = sideOf(m[1], m[2]);
        const inner = m[7] && /^(LATIHAN|QELWALIKK)$/i.test(m[7]) ? 'foreign' : 'local';
        if (!left || left === inner) continue;
        const foreignCollate = left === 'foreign' ? m[3] : m[5];
        if (!COLLATED.test(foreignCollate))
            return `text compared across databases without COLLATE DATABASE_DEFAULT on the other database's side: ${m[0]}`;
    }
    return null;
}

// A divisor that is a sum of counts may be zero: on the server that is error
// 8134 (ARITHABORT is on in every session), in SQLite a silent NULL. Such a
// divisor must stand inside NULLIF(.., 0).
function unguardedDivision(statement) {
    const code = scan(statement).map((p) => (p.kind === 'code' ? p.text : ' ')).join('');
    const m = /\/\s*(?:CAST\s*\(|\()\s*[\w.]+\s*\+\s*[\w.]+/i.exec(code);
    return m ? `division by a sum that may be zero (use NULLIF(.., 0)): ${m[0]}` : null;
}

// Every lint of server text, without parsing: "" when it passes, else the reason.
function lint(statement) {
    return sqliteOnly(statement) || after2012(statement) || plainNumberCast(statement)
        || crossDatabaseCollation(statement) || unguardedDivision(statement) || null;
}

// A procedure call of a batch: EXEC [@status =] name [@p = value, ...], values
// being literals, numbers or parameters. The grammar has no EXEC.
const EXEC_RE = /^EXEC(UTE)?\s+(@\w+\s*=\s*)?[\w.]+(\s+@\w+\s*=\s*('[^']*'|N'[^']*'|[@:]\w+|-?\d+)(\s*,\s*@\w+\s*=\s*('[^']*'|N'[^']*'|[@:]\w+|-?\d+))*)?$/i;

// Parses one statement, or each statement of a ";"-separated batch. Returns
// null when it passes, else the reason.
function check(parser, statement) {
    const refused = lint(statement);
    if (refused)
        return refused;
    const pieces = splitCode(statement, ';').map((p) => p.trim()).filter((p) => withoutComments(p));
    if (pieces.length > 1) {
        for (const piece of pieces) {
            const error = /^EXEC/i.test(withoutComments(piece))
                ? (EXEC_RE.test(withoutComments(piece)) ? null : 'EXEC call not understood')
                : check(parser, piece);
            if (error)
                return `${error} (in "${piece}")`;
        }
        return null;
    }
    const kind = kindOf(statement);
    if (!kind)
        return 'statement kind not covered by this check (leading keywords unknown)';
    let ast;
    try {
        ast = parser.astify(prepare(statement), PARSE_OPTIONS);
    } catch (e) {
        return String(e.message || e);
    }
    const list = Array.isArray(ast) ? ast : [ast];
    if (list.length !== 1)
        return `parsed as ${list.length} statements, expected one ${kind.label}`;
    const node = list[0] || {};
    if (node.type !== kind.type || (kind.keyword && node.keyword !== kind.keyword))
        return `parsed as "${node.type || '?'}${node.keyword ? ' ' + node.keyword : ''}", expected ${kind.label}`;
    return null;
}

// The statements inside a function or trigger body that the parser can read,
// each a ";"-terminated piece: SELECT, INSERT, UPDATE and DELETE as they stand,
// and the expression of "RETURN expr" and "SET @v = expr" as a SELECT of it.
// Pieces with control flow (IF, WHILE, BEGIN) and declarations are left out.
function bodyStatements(batch) {
    const text = withoutComments(batch);
    const begin = text.search(/\bAS\s+BEGIN\b/i);
    if (begin < 0) return [];
    const body = text.slice(begin).replace(/^AS\s+BEGIN\b/i, '');
    const statements = [];
    for (const piece of splitCode(body, ';').map((s) => s.trim())) {
        if (/^(SELECT|INSERT|UPDATE|DELETE)\b/i.test(piece))
            statements.push(piece);
        else if (/^RETURN\s+\S/i.test(piece))
            statements.push(piece.replace(/^RETURN\b/i, 'SELECT'));
        else if (/^SET\s+@\w+\s*=/i.test(piece))
            statements.push(piece.replace(/^SET\b/i, 'SELECT'));
    }
    return statements;
}

module.exports = { sqliteOnly, after2012, plainNumberCast, crossDatabaseCollation, unguardedDivision, lint, loadParser, scan, withoutComments, splitCode, kindOf, prepare, check, bodyStatements, BODY_RE };
