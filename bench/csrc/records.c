/* Business records of an inventory and accounting program: each kind of
   record is sorted by the orders its reports need and kept in containers. */
#include "containers.h"
#include "sorts.h"

/* Flat record types are each paired with strict less-than macros, which DEFINE_SORTS and
   DEFINE_VEC turn into typed functions and containers named by prefix. The report functions
   further down scan plain arrays or those containers and keep no state between calls.
   packet_flows, pack_glyphs and median_cut reorder the caller's array in place as part of their
   work. order_total, tick_ohlc and track_length_m don't sort at all, so their results depend on
   the order the caller supplies. */
struct customer {
  u32 id;
  char name[40];
  /* Compared as three raw bytes, so no terminator is needed, but whatever fills the third byte
     takes part in the order. */
  char country[3];
  u8 tier;
  i64 balance_cents;
  u32 since_days;
};
/* As in the other comparators here, equal keys give false both ways round. The macros may expand
   an argument more than once, so pass plain element expressions without side effects. */
#define CUST_BY_ID(a, b) ((a).id < (b).id)
#define CUST_BY_BALANCE(a, b) ((a).balance_cents > (b).balance_cents)
/* Within one country the higher tier comes first. */
#define CUST_BY_COUNTRY(a, b) (memcmp((a).country, (b).country, 3) < 0 || (!memcmp((a).country, (b).country, 3) && (a).tier > (b).tier))
/* The first argument becomes the prefix of the generated functions, as in prod_sku_lower_bound,
   pk_flow_sort and gl_height_sort used below. */
DEFINE_SORTS(cust_id, struct customer, CUST_BY_ID)
DEFINE_SORTS(cust_balance, struct customer, CUST_BY_BALANCE)
DEFINE_SORTS(cust_country, struct customer, CUST_BY_COUNTRY)
DEFINE_VEC(cust, struct customer, CUST_BY_ID)

struct product {
  u64 sku;
  u32 price_cents;
  u16 stock;
  u16 reorder_at;
  float weight_kg;
  u8 category;
  u8 taxable;
};
#define PROD_BY_SKU(a, b) ((a).sku < (b).sku)
#define PROD_BY_PRICE(a, b) ((a).price_cents < (b).price_cents || ((a).price_cents == (b).price_cents && (a).sku < (b).sku))
/* The difference must be signed: stock 3 with reorder level 10 gives -7 and sorts ahead of stock
   12 with level 10, which gives 2. */
#define PROD_BY_SHORTAGE(a, b) ((int)(a).stock - (a).reorder_at < (int)(b).stock - (b).reorder_at)
#define PROD_BY_WEIGHT(a, b) ((a).weight_kg > (b).weight_kg)
DEFINE_SORTS(prod_sku, struct product, PROD_BY_SKU)
DEFINE_SORTS(prod_price, struct product, PROD_BY_PRICE)
DEFINE_SORTS(prod_shortage, struct product, PROD_BY_SHORTAGE)
DEFINE_SORTS(prod_weight, struct product, PROD_BY_WEIGHT)
DEFINE_VEC(prod, struct product, PROD_BY_SKU)

struct order_line {
  u32 order;
  u16 line;
  u16 quantity;
  u64 sku;
  /* Hundredths of a percent, since order_total divides by 10000: 250 takes off 2.5 percent. A
     negative value raises the price. */
  i32 discount_bp;
};
#define OL_BY_ORDER(a, b) ((a).order < (b).order || ((a).order == (b).order && (a).line < (b).line))
#define OL_BY_SKU(a, b) ((a).sku < (b).sku || ((a).sku == (b).sku && (a).quantity > (b).quantity))
DEFINE_SORTS(ol_order, struct order_line, OL_BY_ORDER)
DEFINE_SORTS(ol_sku, struct order_line, OL_BY_SKU)
DEFINE_VEC(ol, struct order_line, OL_BY_ORDER)

struct invoice {
  u32 number;
  u32 customer;
  i64 total_cents;
  i64 paid_cents;
  /* Must use the same day numbering as the today argument of invoice_next_status. */
  u16 due_day;
  /* Codes 0 to 7, named by invoice_status_text and changed by invoice_next_status. */
  u8 status;
  u8 currency;
};
#define INV_BY_NUMBER(a, b) ((a).number < (b).number)
/* Largest unpaid amount first; an overpaid invoice has a negative difference and sorts after the
   settled ones. */
#define INV_BY_OPEN(a, b) ((a).total_cents - (a).paid_cents > (b).total_cents - (b).paid_cents)
#define INV_BY_DUE(a, b) ((a).due_day < (b).due_day || ((a).due_day == (b).due_day && (a).customer < (b).customer))
DEFINE_SORTS(inv_number, struct invoice, INV_BY_NUMBER)
DEFINE_SORTS(inv_open, struct invoice, INV_BY_OPEN)
DEFINE_SORTS(inv_due, struct invoice, INV_BY_DUE)
DEFINE_VEC(inv, struct invoice, INV_BY_NUMBER)

struct sensor_reading {
  u16 station;
  u8 channel;
  /* sensor_stats ignores readings whose quality is below 2. */
  u8 quality;
  u32 seconds;
  double value;
};
#define SR_BY_TIME(a, b) ((a).seconds < (b).seconds || ((a).seconds == (b).seconds && (a).station < (b).station))
/* A NaN compares false against everything and would break the ordering, so values must be real
   numbers. */
#define SR_BY_VALUE(a, b) ((a).value < (b).value)
#define SR_BY_STATION(a, b) ((a).station != (b).station ? (a).station < (b).station : (a).channel != (b).channel ? (a).channel < (b).channel : (a).seconds < (b).seconds)
DEFINE_SORTS(sr_time, struct sensor_reading, SR_BY_TIME)
DEFINE_SORTS(sr_value, struct sensor_reading, SR_BY_VALUE)
DEFINE_SORTS(sr_station, struct sensor_reading, SR_BY_STATION)
DEFINE_VEC(sr, struct sensor_reading, SR_BY_TIME)

struct packet {
  u32 src_ip, dst_ip;
  u16 src_port, dst_port;
  u8 proto;
  u8 ttl;
  u16 length;
  u64 arrival_ns;
};
#define PK_BY_ARRIVAL(a, b) ((a).arrival_ns < (b).arrival_ns)
/* Orders by source address, destination address, source port and destination port. packet_flows
   also uses it to detect where one flow ends, so changing the key changes what counts as a flow. */
#define PK_BY_FLOW(a, b) ((a).src_ip != (b).src_ip ? (a).src_ip < (b).src_ip : (a).dst_ip != (b).dst_ip ? (a).dst_ip < (b).dst_ip : (a).src_port != (b).src_port ? (a).src_port < (b).src_port : (a).dst_port < (b).dst_port)
#define PK_BY_LENGTH(a, b) ((a).length > (b).length)
DEFINE_SORTS(pk_arrival, struct packet, PK_BY_ARRIVAL)
DEFINE_SORTS(pk_flow, struct packet, PK_BY_FLOW)
DEFINE_SORTS(pk_length, struct packet, PK_BY_LENGTH)
DEFINE_VEC(pk, struct packet, PK_BY_ARRIVAL)

struct log_entry {
  u64 timestamp_us;
  u8 level;
  u8 facility;
  u16 pid;
  /* Only the pointer is held here. The text must be terminated and must stay alive as long as the
     entry is compared by it. */
  const char *message;
};
#define LOG_BY_TIME(a, b) ((a).timestamp_us < (b).timestamp_us)
#define LOG_BY_LEVEL(a, b) ((a).level > (b).level || ((a).level == (b).level && (a).timestamp_us < (b).timestamp_us))
#define LOG_BY_TEXT(a, b) (strcmp((a).message, (b).message) < 0)
DEFINE_SORTS(log_time, struct log_entry, LOG_BY_TIME)
DEFINE_SORTS(log_level, struct log_entry, LOG_BY_LEVEL)
DEFINE_SORTS(log_text, struct log_entry, LOG_BY_TEXT)
DEFINE_VEC(logs, struct log_entry, LOG_BY_TIME)

struct shipment {
  u32 id;
  u32 invoice;
  u16 carrier;
  u16 weight_g10;
  i32 lat_e6, lon_e6;
  u32 eta_minutes;
};
#define SHIP_BY_ETA(a, b) ((a).eta_minutes < (b).eta_minutes)
#define SHIP_BY_CARRIER(a, b) ((a).carrier < (b).carrier || ((a).carrier == (b).carrier && (a).weight_g10 > (b).weight_g10))
#define SHIP_BY_LAT(a, b) ((a).lat_e6 < (b).lat_e6 || ((a).lat_e6 == (b).lat_e6 && (a).lon_e6 < (b).lon_e6))
DEFINE_SORTS(ship_eta, struct shipment, SHIP_BY_ETA)
DEFINE_SORTS(ship_carrier, struct shipment, SHIP_BY_CARRIER)
DEFINE_SORTS(ship_lat, struct shipment, SHIP_BY_LAT)
DEFINE_VEC(ship, struct shipment, SHIP_BY_ETA)

struct ledger_entry {
  u32 account;
  u32 journal;
  i64 debit_cents;
  i64 credit_cents;
  u16 period;
  u8 kind;
};
#define LED_BY_ACCOUNT(a, b) ((a).account < (b).account || ((a).account == (b).account && (a).period < (b).period))
#define LED_BY_AMOUNT(a, b) ((a).debit_cents - (a).credit_cents < (b).debit_cents - (b).credit_cents)
DEFINE_SORTS(led_account, struct ledger_entry, LED_BY_ACCOUNT)
DEFINE_SORTS(led_amount, struct ledger_entry, LED_BY_AMOUNT)
DEFINE_VEC(led, struct ledger_entry, LED_BY_ACCOUNT)

struct employee_shift {
  u32 employee;
  u16 day;
  /* Quarter-hour units: shift_hours divides their summed differences by 4. */
  u8 start_quarter, end_quarter;
  u8 site;
  u8 role;
};
#define SH_BY_DAY(a, b) ((a).day < (b).day || ((a).day == (b).day && (a).start_quarter < (b).start_quarter))
/* The bytes are promoted to int before subtracting, so a shift whose end is below its start gets a
   negative length and sorts last. */
#define SH_BY_LENGTH(a, b) ((a).end_quarter - (a).start_quarter > (b).end_quarter - (b).start_quarter)
DEFINE_SORTS(shift_day, struct employee_shift, SH_BY_DAY)
DEFINE_SORTS(shift_len, struct employee_shift, SH_BY_LENGTH)
DEFINE_VEC(shift, struct employee_shift, SH_BY_DAY)

struct gps_fix {
  /* Degrees; track_length_m converts them to radians. */
  double lat, lon;
  float alt_m;
  float hdop;
  u32 time_s;
  u8 sats;
};
#define GPS_BY_TIME(a, b) ((a).time_s < (b).time_s)
#define GPS_BY_QUALITY(a, b) ((a).hdop < (b).hdop || ((a).hdop == (b).hdop && (a).sats > (b).sats))
#define GPS_BY_ALT(a, b) ((a).alt_m < (b).alt_m)
DEFINE_SORTS(gps_time, struct gps_fix, GPS_BY_TIME)
DEFINE_SORTS(gps_quality, struct gps_fix, GPS_BY_QUALITY)
DEFINE_SORTS(gps_alt, struct gps_fix, GPS_BY_ALT)
DEFINE_VEC(gps, struct gps_fix, GPS_BY_TIME)

struct stock_tick {
  u32 symbol;
  u32 time_ms;
  i32 price_e4;
  u32 volume;
  i8 direction;
};
#define TICK_BY_TIME(a, b) ((a).time_ms < (b).time_ms || ((a).time_ms == (b).time_ms && (a).symbol < (b).symbol))
#define TICK_BY_VOLUME(a, b) ((a).volume > (b).volume)
#define TICK_BY_SYMBOL(a, b) ((a).symbol < (b).symbol || ((a).symbol == (b).symbol && (a).time_ms < (b).time_ms))
DEFINE_SORTS(tick_time, struct stock_tick, TICK_BY_TIME)
DEFINE_SORTS(tick_volume, struct stock_tick, TICK_BY_VOLUME)
DEFINE_SORTS(tick_symbol, struct stock_tick, TICK_BY_SYMBOL)
DEFINE_VEC(tick, struct stock_tick, TICK_BY_TIME)

struct file_entry {
  u64 size;
  u64 inode;
  u32 mtime;
  u16 mode;
  u16 links;
  const char *path;
};
#define FE_BY_SIZE(a, b) ((a).size > (b).size)
#define FE_BY_MTIME(a, b) ((a).mtime < (b).mtime)
#define FE_BY_PATH(a, b) (strcmp((a).path, (b).path) < 0)
#define FE_BY_INODE(a, b) ((a).inode < (b).inode)
DEFINE_SORTS(fe_size, struct file_entry, FE_BY_SIZE)
DEFINE_SORTS(fe_mtime, struct file_entry, FE_BY_MTIME)
DEFINE_SORTS(fe_path, struct file_entry, FE_BY_PATH)
DEFINE_SORTS(fe_inode, struct file_entry, FE_BY_INODE)
DEFINE_VEC(fe, struct file_entry, FE_BY_PATH)

struct glyph {
  u32 codepoint;
  i16 advance;
  i16 bearing_x, bearing_y;
  u8 width, height;
  /* Filled in by pack_glyphs with the glyph's top-left position in the atlas. */
  u16 atlas_x, atlas_y;
};
#define GL_BY_CP(a, b) ((a).codepoint < (b).codepoint)
/* The products are computed as int, so two 8-bit sides cannot overflow. */
#define GL_BY_AREA(a, b) ((a).width * (a).height > (b).width * (b).height)
/* Tallest first, which pack_glyphs needs so that the first glyph of a row sets the row's height. */
#define GL_BY_HEIGHT(a, b) ((a).height > (b).height || ((a).height == (b).height && (a).width > (b).width))
DEFINE_SORTS(gl_cp, struct glyph, GL_BY_CP)
DEFINE_SORTS(gl_area, struct glyph, GL_BY_AREA)
DEFINE_SORTS(gl_height, struct glyph, GL_BY_HEIGHT)
DEFINE_VEC(glyph, struct glyph, GL_BY_CP)

struct rgba {
  u8 r, g, b, a;
};
/* The parameters are x and y because a parameter named a or b would also replace the member names
   .a and .b. The weights add up to 1000 and both sides share that scale, so no division is needed:
   pure green gives 149685 and pure red 76245. */
#define RGBA_BY_LUMA(x, y) ((x).r * 299 + (x).g * 587 + (x).b * 114 < (y).r * 299 + (y).g * 587 + (y).b * 114)
#define RGBA_BY_ALPHA(x, y) ((x).a < (y).a)
DEFINE_SORTS(rgba_luma, struct rgba, RGBA_BY_LUMA)
DEFINE_SORTS(rgba_alpha, struct rgba, RGBA_BY_ALPHA)
DEFINE_VEC(rgba, struct rgba, RGBA_BY_LUMA)

struct flight {
  u32 number;
  u16 origin, dest;
  u32 depart_min, arrive_min;
  u16 seats_free;
  u8 aircraft;
};
#define FL_BY_DEPART(a, b) ((a).depart_min < (b).depart_min)
/* The subtraction is unsigned, so arrive_min must not be below depart_min on the same running
   minute scale. */
#define FL_BY_DURATION(a, b) ((a).arrive_min - (a).depart_min < (b).arrive_min - (b).depart_min)
#define FL_BY_ROUTE(a, b) ((a).origin != (b).origin ? (a).origin < (b).origin : (a).dest < (b).dest)
DEFINE_SORTS(fl_depart, struct flight, FL_BY_DEPART)
DEFINE_SORTS(fl_duration, struct flight, FL_BY_DURATION)
DEFINE_SORTS(fl_route, struct flight, FL_BY_ROUTE)
DEFINE_VEC(fl, struct flight, FL_BY_DEPART)

struct patient_visit {
  u32 patient;
  u32 doctor;
  u32 day;
  u8 urgency;
  u8 room;
  u16 minutes;
  float fee;
};
#define PV_BY_URGENCY(a, b) ((a).urgency > (b).urgency || ((a).urgency == (b).urgency && (a).day < (b).day))
#define PV_BY_DOCTOR(a, b) ((a).doctor < (b).doctor || ((a).doctor == (b).doctor && (a).minutes > (b).minutes))
#define PV_BY_FEE(a, b) ((a).fee > (b).fee)
DEFINE_SORTS(pv_urgency, struct patient_visit, PV_BY_URGENCY)
DEFINE_SORTS(pv_doctor, struct patient_visit, PV_BY_DOCTOR)
DEFINE_SORTS(pv_fee, struct patient_visit, PV_BY_FEE)
DEFINE_VEC(pv, struct patient_visit, PV_BY_URGENCY)

struct tile {
  i16 x, y;
  u8 layer;
  u8 terrain;
  u16 object;
  u32 flags;
};
/* Row by row, left to right within a row. */
#define TILE_BY_POS(a, b) ((a).y != (b).y ? (a).y < (b).y : (a).x < (b).x)
#define TILE_BY_LAYER(a, b) ((a).layer < (b).layer || ((a).layer == (b).layer && (a).terrain < (b).terrain))
DEFINE_SORTS(tile_pos, struct tile, TILE_BY_POS)
DEFINE_SORTS(tile_layer, struct tile, TILE_BY_LAYER)
DEFINE_VEC(tile, struct tile, TILE_BY_POS)

struct bid {
  u64 bidder;
  u32 lot;
  u32 amount;
  u32 time_s;
};
#define BID_BY_AMOUNT(a, b) ((a).amount > (b).amount || ((a).amount == (b).amount && (a).time_s < (b).time_s))
#define BID_BY_LOT(a, b) ((a).lot < (b).lot || ((a).lot == (b).lot && (a).amount > (b).amount))
DEFINE_SORTS(bid_amount, struct bid, BID_BY_AMOUNT)
DEFINE_SORTS(bid_lot, struct bid, BID_BY_LOT)
DEFINE_VEC(bid, struct bid, BID_BY_AMOUNT)

struct dns_record {
  const char *name;
  u32 ttl;
  u16 type;
  u16 klass;
  u32 address;
  u16 priority;
};
/* The record type breaks ties, so entries of one name stay together and are ordered by type. */
#define DNS_BY_NAME(a, b) (strcmp((a).name, (b).name) < 0 || (!strcmp((a).name, (b).name) && (a).type < (b).type))
#define DNS_BY_PRIORITY(a, b) ((a).priority < (b).priority || ((a).priority == (b).priority && (a).ttl > (b).ttl))
DEFINE_SORTS(dns_name, struct dns_record, DNS_BY_NAME)
DEFINE_SORTS(dns_priority, struct dns_record, DNS_BY_PRIORITY)
DEFINE_VEC(dns, struct dns_record, DNS_BY_NAME)

struct score {
  u32 player;
  i32 points;
  u16 level;
  u16 deaths;
  double time_s;
};
#define SC_BY_POINTS(a, b) ((a).points > (b).points || ((a).points == (b).points && (a).time_s < (b).time_s))
#define SC_BY_LEVEL(a, b) ((a).level > (b).level || ((a).level == (b).level && (a).deaths < (b).deaths))
#define SC_BY_TIME(a, b) ((a).time_s < (b).time_s)
DEFINE_SORTS(sc_points, struct score, SC_BY_POINTS)
DEFINE_SORTS(sc_level, struct score, SC_BY_LEVEL)
DEFINE_SORTS(sc_time, struct score, SC_BY_TIME)
DEFINE_VEC(sc, struct score, SC_BY_POINTS)

struct book {
  u64 isbn;
  const char *title;
  u16 year;
  u16 pages;
  u32 author;
};
#define BK_BY_ISBN(a, b) ((a).isbn < (b).isbn)
#define BK_BY_YEAR(a, b) ((a).year < (b).year || ((a).year == (b).year && (a).pages < (b).pages))
#define BK_BY_TITLE(a, b) (strcmp((a).title, (b).title) < 0)
DEFINE_SORTS(bk_isbn, struct book, BK_BY_ISBN)
DEFINE_SORTS(bk_year, struct book, BK_BY_YEAR)
DEFINE_SORTS(bk_title, struct book, BK_BY_TITLE)
DEFINE_VEC(bk, struct book, BK_BY_ISBN)

struct meter_read {
  u32 meter;
  u32 day;
  u32 kwh_e3;
  i16 temp_c10;
  u8 estimated;
};
#define MR_BY_METER(a, b) ((a).meter < (b).meter || ((a).meter == (b).meter && (a).day < (b).day))
#define MR_BY_USE(a, b) ((a).kwh_e3 > (b).kwh_e3)
#define MR_BY_TEMP(a, b) ((a).temp_c10 < (b).temp_c10)
DEFINE_SORTS(mr_meter, struct meter_read, MR_BY_METER)
DEFINE_SORTS(mr_use, struct meter_read, MR_BY_USE)
DEFINE_SORTS(mr_temp, struct meter_read, MR_BY_TEMP)
DEFINE_VEC(mr, struct meter_read, MR_BY_METER)

/* Reports over the records. */
i64 customer_total_balance(const struct cust_vec *v, u8 tier) {
  i64 s = 0;
  for (size_t i = 0; i < v->len; i++)
    if (v->data[i].tier >= tier) s += v->data[i].balance_cents;
  return s;
}

/* Writes at most max SKUs in container order and returns how many. A result equal to max may mean
   that more products qualify. Stock exactly at the reorder level counts as due. */
size_t products_to_reorder(const struct prod_vec *v, u64 *skus, size_t max) {
  size_t n = 0;
  for (size_t i = 0; i < v->len && n < max; i++)
    if (v->data[i].stock <= v->data[i].reorder_at) skus[n++] = v->data[i].sku;
  return n;
}

/* Sums one order's lines in cents, with discount and tax applied per line. The catalog must be
   sorted by SKU for the binary search, while the lines may be in any order. An order without lines
   gives 0. */
i64 order_total(const struct order_line *lines, size_t n, const struct product *catalog, size_t ncat, u32 order) {
  i64 total = 0;
  for (size_t i = 0; i < n; i++) {
    if (lines[i].order != order) continue;
    size_t k = prod_sku_lower_bound(catalog, ncat, (struct product){.sku = lines[i].sku});
    /* The lower bound is only the first SKU not below the wanted one, so both the end and a
       mismatch mean it is absent. One unknown SKU discards the whole total. */
    if (k == ncat || catalog[k].sku != lines[i].sku) return -1;
    /* Widening before the multiplication keeps a large price times quantity from wrapping at 32
       bits. */
    i64 line = (i64)catalog[k].price_cents * lines[i].quantity;
    /* Discount comes off before tax, and each division drops the fraction of a cent. For 3 items
       at 1000 cents with 1000 basis points: 3000 less 300 is 2700, then 19 percent adds 513,
       giving 3213. */
    line -= line * lines[i].discount_bp / 10000;
    if (catalog[k].taxable) line += line * 19 / 100;
    total += line;
  }
  return total;
}

/* Returns string literals, which the caller must not free or modify. Codes above 7 give a question
   mark. */
const char *invoice_status_text(u8 status) {
  switch (status) {
  case 0: return "draft";
  case 1: return "sent";
  case 2: return "partly paid";
  case 3: return "paid";
  case 4: return "overdue";
  case 5: return "disputed";
  case 6: return "written off";
  case 7: return "cancelled";
  default: return "?";
  }
}

/* Applies one event to the invoice and returns 0, or returns -1 and leaves it unchanged when the
   current status does not accept the event. Paid, written off and cancelled have no case, so
   nothing leads out of them. */
int invoice_next_status(struct invoice *inv, int event, u16 today) {
  switch (inv->status) {
  case 0:
    if (event == 'S') { inv->status = 1; return 0; }
    if (event == 'C') { inv->status = 7; return 0; }
    break;
  case 1:
  case 2:
  case 4:
    if (event == 'P') {
      /* Reads the amount already stored, so paid_cents must be updated before the event is sent.
         With 5000 due, 3000 paid gives partly paid and 5000 gives paid. */
      inv->status = inv->paid_cents >= inv->total_cents ? 3 : 2;
      return 0;
    }
    /* The due day itself is still on time. A tick that comes too early falls through to -1. */
    if (event == 'T' && today > inv->due_day) { inv->status = 4; return 0; }
    if (event == 'D') { inv->status = 5; return 0; }
    /* Among these three statuses only an overdue invoice can be written off; a disputed one has
       its own case below. */
    if (event == 'W' && inv->status == 4) { inv->status = 6; return 0; }
    break;
  case 5:
    /* The status before the dispute is not remembered, so it is rebuilt from the payments. An
       invoice that was overdue becomes so again at the next late tick. */
    if (event == 'R') { inv->status = inv->paid_cents ? 2 : 1; return 0; }
    if (event == 'W') { inv->status = 6; return 0; }
    break;
  }
  return -1;
}

/* Computes mean, sample variance and range for one station in a single pass, across all its
   channels. When no reading qualifies, mean and variance are 0 while lo stays at 1e300 and hi at
   -1e300, so lo above hi marks an empty result. */
void sensor_stats(const struct sensor_reading *r, size_t n, u16 station, double *mean, double *var, double *lo, double *hi) {
  double m = 0, s = 0;
  size_t k = 0;
  *lo = 1e300;
  *hi = -1e300;
  for (size_t i = 0; i < n; i++) {
    if (r[i].station != station || r[i].quality < 2) continue;
    double x = r[i].value, d = x - m;
    k++;
    m += d / (double)k;
    /* Welford's update: d uses the old mean and the second factor the new one, so this line must
       follow the change of m. For 2, 4, 9 the mean goes 2, 3, 5 and s goes 0, 2, 26, giving a
       variance of 26 / 2 = 13. */
    s += d * (x - m);
    if (x < *lo) *lo = x;
    if (x > *hi) *hi = x;
  }
  *mean = m;
  *var = k > 1 ? s / (double)(k - 1) : 0;
}

/* Sorts the packets by flow, then writes one byte total per flow in key order and returns the
   number of totals. Packets of flows beyond max are left uncounted. */
size_t packet_flows(struct packet *p, size_t n, u64 *bytes, size_t max) {
  pk_flow_sort(p, n);
  size_t flows = 0;
  for (size_t i = 0; i < n; i++) {
    /* After sorting, a predecessor that compares less means the key has changed; one direction is
       enough, since it can't be greater. The first packet always opens a flow, so flows - 1 below
       is a valid index. */
    if (!i || PK_BY_FLOW(p[i - 1], p[i])) {
      if (flows == max) break;
      bytes[flows++] = 0;
    }
    bytes[flows - 1] += p[i].length;
  }
  return flows;
}

const char *log_level_name(u8 level) {
  static const char *const names[] = {"emerg", "alert", "crit", "err", "warning", "notice", "info", "debug"};
  /* The bound is checked before indexing, so levels of 8 and above never reach the table. */
  return level < 8 ? names[level] : "none";
}

/* Debits minus credits for one account up to and including the given period. The entries may be in
   any order. */
i64 ledger_balance(const struct ledger_entry *e, size_t n, u32 account, u16 upto) {
  i64 b = 0;
  for (size_t i = 0; i < n; i++)
    if (e[i].account == account && e[i].period <= upto) b += e[i].debit_cents - e[i].credit_cents;
  return b;
}

/* Totals one employee's whole hours over an inclusive range of days. Shifts whose end is not after
   their start are skipped, which also keeps the unsigned sum from wrapping. */
u32 shift_hours(const struct employee_shift *s, size_t n, u32 employee, u16 from, u16 to) {
  u32 quarters = 0;
  for (size_t i = 0; i < n; i++)
    if (s[i].employee == employee && s[i].day >= from && s[i].day <= to && s[i].end_quarter > s[i].start_quarter)
      quarters += (u32)(s[i].end_quarter - s[i].start_quarter);
  /* Dividing once at the end keeps partial hours: shifts of 3 and 6 quarters make 9, hence 2
     hours, where rounding each shift would give 1. */
  return quarters / 4;
}

/* Adds up the steps between neighbouring fixes, so they must be in travel order. Fewer than two
   fixes give 0. */
double track_length_m(const struct gps_fix *f, size_t n) {
  double total = 0;
  for (size_t i = 1; i < n; i++) {
    double la1 = f[i - 1].lat * 0.017453292519943295, la2 = f[i].lat * 0.017453292519943295;
    double dla = la2 - la1, dlo = (f[i].lon - f[i - 1].lon) * 0.017453292519943295;
    double a = sin(dla / 2) * sin(dla / 2) + cos(la1) * cos(la2) * sin(dlo / 2) * sin(dlo / 2);
    total += 2 * 6371000.0 * (sqrt(a) < 1 ? sqrt(a) : 1);
  }
  return total;
}

/* Ticks must be in time order, since open and close are the first and last match in the array.
   Without a match only volume is written, as 0, and the four prices keep whatever the caller had
   in them. */
void tick_ohlc(const struct stock_tick *t, size_t n, u32 symbol, i32 *open, i32 *high, i32 *low, i32 *close, u64 *volume) {
  int first = 1;
  *volume = 0;
  for (size_t i = 0; i < n; i++) {
    if (t[i].symbol != symbol) continue;
    /* High and low start from a real price rather than a sentinel, so the comparisons below work
       for any value, negative ones included. */
    if (first) {
      *open = *high = *low = t[i].price_e4;
      first = 0;
    }
    if (t[i].price_e4 > *high) *high = t[i].price_e4;
    if (t[i].price_e4 < *low) *low = t[i].price_e4;
    *close = t[i].price_e4;
    *volume += t[i].volume;
  }
}

/* Builds the ten-character mode text known from ls -l. The buffer needs 11 bytes with the
   terminator, which the returned length leaves out. */
size_t file_mode_string(u16 mode, char *out) {
  static const char kinds[] = "?pc?d?b?-?l?s???";
  /* The top four bits select the file kind: octal 0100755 shifted by 12 is 8, a regular file,
     shown as a dash. */
  out[0] = kinds[(mode >> 12) & 15];
  /* 256 is the owner's read bit, and each shift moves one permission to the right, ending at
     execute for others. */
  for (int i = 0; i < 9; i++) out[1 + i] = mode & (256 >> i) ? "rwxrwxrwx"[i] : '-';
  /* The special bits share the execute positions, so they must be written after the loop. Lower
     case means execute is set as well: 04755 gives rwsr-xr-x, while 04644 gives rwSr--r--. */
  if (mode & 04000) out[3] = mode & 0100 ? 's' : 'S';
  if (mode & 02000) out[6] = mode & 010 ? 's' : 'S';
  if (mode & 01000) out[9] = mode & 1 ? 't' : 'T';
  out[10] = 0;
  return 10;
}

/* Places glyphs in rows from the top, tallest first, with a one-pixel gap between neighbours.
   Returns 0 with the array in code point order, or -1 when the height runs out; then the array
   stays in height order and only some positions have been set. */
int pack_glyphs(struct glyph *g, size_t n, u16 atlas_w, u16 atlas_h) {
  gl_height_sort(g, n);
  u16 x = 0, y = 0, row = 0;
  for (size_t i = 0; i < n; i++) {
    /* With an atlas 10 wide and glyphs 4 wide and 6 high, x goes 0, 5, 10; the third would end at
       14, so it starts a new row at y = 7. */
    if (x + g[i].width > atlas_w) {
      x = 0;
      y = (u16)(y + row + 1);
      row = 0;
    }
    if (y + g[i].height > atlas_h) return -1;
    g[i].atlas_x = x;
    g[i].atlas_y = y;
    x = (u16)(x + g[i].width + 1);
    if (g[i].height > row) row = g[i].height;
  }
  /* Leaves the glyphs in the order GL_BY_CP expects, whatever order they came in. */
  gl_cp_sort(g, n);
  return 0;
}

/* Mixes src over dst by the alpha of src; alpha 0 returns dst and alpha 255 returns src. */
struct rgba blend(struct rgba dst, struct rgba src) {
  u32 a = src.a, ia = 255 - a;
  /* Adding 127 rounds to nearest instead of down. Source 200 at alpha 128 over 100 gives (25600 +
     12700 + 127) / 255 = 150. The largest sum, 65152, still divides to 255, so the casts lose
     nothing. */
  struct rgba r = {(u8)((src.r * a + dst.r * ia + 127) / 255), (u8)((src.g * a + dst.g * ia + 127) / 255),
                   (u8)((src.b * a + dst.b * ia + 127) / 255), (u8)(a + dst.a * ia / 255)};
  return r;
}

/* Reduces the pixels to at most colors palette entries by repeatedly splitting them at the median
   brightness, and returns the number written. Fewer come back when the pixels run out. The pixel
   array is left reordered. */
size_t median_cut(struct rgba *px, size_t n, struct rgba *palette, size_t colors) {
  if (!n || !colors) return 0;
  /* One colour or one pixel ends the recursion with a plain average of each channel; n is not 0
     here, so the divisions are valid. */
  if (colors == 1 || n == 1) {
    u64 r = 0, g = 0, b = 0, a = 0;
    for (size_t i = 0; i < n; i++) { r += px[i].r; g += px[i].g; b += px[i].b; a += px[i].a; }
    palette[0] = (struct rgba){(u8)(r / n), (u8)(g / n), (u8)(b / n), (u8)(a / n)};
    return 1;
  }
  rgba_luma_sort(px, n);
  /* Both n and colors are at least 2 here, so each half gets at least one pixel and one colour.
     Odd remainders go to the brighter half: 7 pixels and 5 colours split into 3 with 2 and 4 with
     3. */
  size_t half = n / 2;
  size_t k = median_cut(px, half, palette, colors / 2);
  /* The second half writes straight after the k entries actually used, so the palette has no gaps
     even if the first half filled fewer than its share. */
  return k + median_cut(px + half, n - half, palette + k, colors - colors / 2);
}
