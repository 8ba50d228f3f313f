# 400 short forward jumps, each to the line after the next: all start
# near and shrink together.
  je L0
  nop
L0:
  je L1
  nop
L1:
  je L2
  nop
L2:
  je L3
  nop
L3:
  je L4
  nop
L4:
  je L5
  nop
L5:
  je L6
  nop
L6:
  je L7
  nop
L7:
  je L8
  nop
L8:
  je L9
  nop
L9:
  je L10
  nop
L10:
  je L11
  nop
L11:
  je L12
  nop
L12:
  je L13
  nop
L13:
  je L14
  nop
L14:
  je L15
  nop
L15:
  je L16
  nop
L16:
  je L17
  nop
L17:
  je L18
  nop
L18:
  je L19
  nop
L19:
  je L20
  nop
L20:
  je L21
  nop
L21:
  je L22
  nop
L22:
  je L23
  nop
L23:
  je L24
  nop
L24:
  je L25
  nop
L25:
  je L26
  nop
L26:
  je L27
  nop
L27:
  je L28
  nop
L28:
  je L29
  nop
L29:
  je L30
  nop
L30:
  je L31
  nop
L31:
  je L32
  nop
L32:
  je L33
  nop
L33:
  je L34
  nop
L34:
  je L35
  nop
L35:
  je L36
  nop
L36:
  je L37
  nop
L37:
  je L38
  nop
L38:
  je L39
  nop
L39:
  je L40
  nop
L40:
  je L41
  nop
L41:
  je L42
  nop
L42:
  je L43
  nop
L43:
  je L44
  nop
L44:
  je L45
  nop
L45:
  je L46
  nop
L46:
  je L47
  nop
L47:
  je L48
  nop
L48:
  je L49
  nop
L49:
  je L50
  nop
L50:
  je L51
  nop
L51:
  je L52
  nop
L52:
  je L53
  nop
L53:
  je L54
  nop
L54:
  je L55
  nop
L55:
  je L56
  nop
L56:
  je L57
  nop
L57:
  je L58
  nop
L58:
  je L59
  nop
L59:
  je L60
  nop
L60:
  je L61
  nop
L61:
  je L62
  nop
L62:
  je L63
  nop
L63:
  je L64
  nop
L64:
  je L65
  nop
L65:
  je L66
  nop
L66:
  je L67
  nop
L67:
  je L68
  nop
L68:
  je L69
  nop
L69:
  je L70
  nop
L70:
  je L71
  nop
L71:
  je L72
  nop
L72:
  je L73
  nop
L73:
  je L74
  nop
L74:
  je L75
  nop
L75:
  je L76
  nop
L76:
  je L77
  nop
L77:
  je L78
  nop
L78:
  je L79
  nop
L79:
  je L80
  nop
L80:
  je L81
  nop
L81:
  je L82
  nop
L82:
  je L83
  nop
L83:
  je L84
  nop
L84:
  je L85
  nop
L85:
  je L86
  nop
L86:
  je L87
  nop
L87:
  je L88
  nop
L88:
  je L89
  nop
L89:
  je L90
  nop
L90:
  je L91
  nop
L91:
  je L92
  nop
L92:
  je L93
  nop
L93:
  je L94
  nop
L94:
  je L95
  nop
L95:
  je L96
  nop
L96:
  je L97
  nop
L97:
  je L98
  nop
L98:
  je L99
  nop
L99:
  je L100
  nop
L100:
  je L101
  nop
L101:
  je L102
  nop
L102:
  je L103
  nop
L103:
  je L104
  nop
L104:
  je L105
  nop
L105:
  je L106
  nop
L106:
  je L107
  nop
L107:
  je L108
  nop
L108:
  je L109
  nop
L109:
  je L110
  nop
L110:
  je L111
  nop
L111:
  je L112
  nop
L112:
  je L113
  nop
L113:
  je L114
  nop
L114:
  je L115
  nop
L115:
  je L116
  nop
L116:
  je L117
  nop
L117:
  je L118
  nop
L118:
  je L119
  nop
L119:
  je L120
  nop
L120:
  je L121
  nop
L121:
  je L122
  nop
L122:
  je L123
  nop
L123:
  je L124
  nop
L124:
  je L125
  nop
L125:
  je L126
  nop
L126:
  je L127
  nop
L127:
  je L128
  nop
L128:
  je L129
  nop
L129:
  je L130
  nop
L130:
  je L131
  nop
L131:
  je L132
  nop
L132:
  je L133
  nop
L133:
  je L134
  nop
L134:
  je L135
  nop
L135:
  je L136
  nop
L136:
  je L137
  nop
L137:
  je L138
  nop
L138:
  je L139
  nop
L139:
  je L140
  nop
L140:
  je L141
  nop
L141:
  je L142
  nop
L142:
  je L143
  nop
L143:
  je L144
  nop
L144:
  je L145
  nop
L145:
  je L146
  nop
L146:
  je L147
  nop
L147:
  je L148
  nop
L148:
  je L149
  nop
L149:
  je L150
  nop
L150:
  je L151
  nop
L151:
  je L152
  nop
L152:
  je L153
  nop
L153:
  je L154
  nop
L154:
  je L155
  nop
L155:
  je L156
  nop
L156:
  je L157
  nop
L157:
  je L158
  nop
L158:
  je L159
  nop
L159:
  je L160
  nop
L160:
  je L161
  nop
L161:
  je L162
  nop
L162:
  je L163
  nop
L163:
  je L164
  nop
L164:
  je L165
  nop
L165:
  je L166
  nop
L166:
  je L167
  nop
L167:
  je L168
  nop
L168:
  je L169
  nop
L169:
  je L170
  nop
L170:
  je L171
  nop
L171:
  je L172
  nop
L172:
  je L173
  nop
L173:
  je L174
  nop
L174:
  je L175
  nop
L175:
  je L176
  nop
L176:
  je L177
  nop
L177:
  je L178
  nop
L178:
  je L179
  nop
L179:
  je L180
  nop
L180:
  je L181
  nop
L181:
  je L182
  nop
L182:
  je L183
  nop
L183:
  je L184
  nop
L184:
  je L185
  nop
L185:
  je L186
  nop
L186:
  je L187
  nop
L187:
  je L188
  nop
L188:
  je L189
  nop
L189:
  je L190
  nop
L190:
  je L191
  nop
L191:
  je L192
  nop
L192:
  je L193
  nop
L193:
  je L194
  nop
L194:
  je L195
  nop
L195:
  je L196
  nop
L196:
  je L197
  nop
L197:
  je L198
  nop
L198:
  je L199
  nop
L199:
  je L200
  nop
L200:
  je L201
  nop
L201:
  je L202
  nop
L202:
  je L203
  nop
L203:
  je L204
  nop
L204:
  je L205
  nop
L205:
  je L206
  nop
L206:
  je L207
  nop
L207:
  je L208
  nop
L208:
  je L209
  nop
L209:
  je L210
  nop
L210:
  je L211
  nop
L211:
  je L212
  nop
L212:
  je L213
  nop
L213:
  je L214
  nop
L214:
  je L215
  nop
L215:
  je L216
  nop
L216:
  je L217
  nop
L217:
  je L218
  nop
L218:
  je L219
  nop
L219:
  je L220
  nop
L220:
  je L221
  nop
L221:
  je L222
  nop
L222:
  je L223
  nop
L223:
  je L224
  nop
L224:
  je L225
  nop
L225:
  je L226
  nop
L226:
  je L227
  nop
L227:
  je L228
  nop
L228:
  je L229
  nop
L229:
  je L230
  nop
L230:
  je L231
  nop
L231:
  je L232
  nop
L232:
  je L233
  nop
L233:
  je L234
  nop
L234:
  je L235
  nop
L235:
  je L236
  nop
L236:
  je L237
  nop
L237:
  je L238
  nop
L238:
  je L239
  nop
L239:
  je L240
  nop
L240:
  je L241
  nop
L241:
  je L242
  nop
L242:
  je L243
  nop
L243:
  je L244
  nop
L244:
  je L245
  nop
L245:
  je L246
  nop
L246:
  je L247
  nop
L247:
  je L248
  nop
L248:
  je L249
  nop
L249:
  je L250
  nop
L250:
  je L251
  nop
L251:
  je L252
  nop
L252:
  je L253
  nop
L253:
  je L254
  nop
L254:
  je L255
  nop
L255:
  je L256
  nop
L256:
  je L257
  nop
L257:
  je L258
  nop
L258:
  je L259
  nop
L259:
  je L260
  nop
L260:
  je L261
  nop
L261:
  je L262
  nop
L262:
  je L263
  nop
L263:
  je L264
  nop
L264:
  je L265
  nop
L265:
  je L266
  nop
L266:
  je L267
  nop
L267:
  je L268
  nop
L268:
  je L269
  nop
L269:
  je L270
  nop
L270:
  je L271
  nop
L271:
  je L272
  nop
L272:
  je L273
  nop
L273:
  je L274
  nop
L274:
  je L275
  nop
L275:
  je L276
  nop
L276:
  je L277
  nop
L277:
  je L278
  nop
L278:
  je L279
  nop
L279:
  je L280
  nop
L280:
  je L281
  nop
L281:
  je L282
  nop
L282:
  je L283
  nop
L283:
  je L284
  nop
L284:
  je L285
  nop
L285:
  je L286
  nop
L286:
  je L287
  nop
L287:
  je L288
  nop
L288:
  je L289
  nop
L289:
  je L290
  nop
L290:
  je L291
  nop
L291:
  je L292
  nop
L292:
  je L293
  nop
L293:
  je L294
  nop
L294:
  je L295
  nop
L295:
  je L296
  nop
L296:
  je L297
  nop
L297:
  je L298
  nop
L298:
  je L299
  nop
L299:
  je L300
  nop
L300:
  je L301
  nop
L301:
  je L302
  nop
L302:
  je L303
  nop
L303:
  je L304
  nop
L304:
  je L305
  nop
L305:
  je L306
  nop
L306:
  je L307
  nop
L307:
  je L308
  nop
L308:
  je L309
  nop
L309:
  je L310
  nop
L310:
  je L311
  nop
L311:
  je L312
  nop
L312:
  je L313
  nop
L313:
  je L314
  nop
L314:
  je L315
  nop
L315:
  je L316
  nop
L316:
  je L317
  nop
L317:
  je L318
  nop
L318:
  je L319
  nop
L319:
  je L320
  nop
L320:
  je L321
  nop
L321:
  je L322
  nop
L322:
  je L323
  nop
L323:
  je L324
  nop
L324:
  je L325
  nop
L325:
  je L326
  nop
L326:
  je L327
  nop
L327:
  je L328
  nop
L328:
  je L329
  nop
L329:
  je L330
  nop
L330:
  je L331
  nop
L331:
  je L332
  nop
L332:
  je L333
  nop
L333:
  je L334
  nop
L334:
  je L335
  nop
L335:
  je L336
  nop
L336:
  je L337
  nop
L337:
  je L338
  nop
L338:
  je L339
  nop
L339:
  je L340
  nop
L340:
  je L341
  nop
L341:
  je L342
  nop
L342:
  je L343
  nop
L343:
  je L344
  nop
L344:
  je L345
  nop
L345:
  je L346
  nop
L346:
  je L347
  nop
L347:
  je L348
  nop
L348:
  je L349
  nop
L349:
  je L350
  nop
L350:
  je L351
  nop
L351:
  je L352
  nop
L352:
  je L353
  nop
L353:
  je L354
  nop
L354:
  je L355
  nop
L355:
  je L356
  nop
L356:
  je L357
  nop
L357:
  je L358
  nop
L358:
  je L359
  nop
L359:
  je L360
  nop
L360:
  je L361
  nop
L361:
  je L362
  nop
L362:
  je L363
  nop
L363:
  je L364
  nop
L364:
  je L365
  nop
L365:
  je L366
  nop
L366:
  je L367
  nop
L367:
  je L368
  nop
L368:
  je L369
  nop
L369:
  je L370
  nop
L370:
  je L371
  nop
L371:
  je L372
  nop
L372:
  je L373
  nop
L373:
  je L374
  nop
L374:
  je L375
  nop
L375:
  je L376
  nop
L376:
  je L377
  nop
L377:
  je L378
  nop
L378:
  je L379
  nop
L379:
  je L380
  nop
L380:
  je L381
  nop
L381:
  je L382
  nop
L382:
  je L383
  nop
L383:
  je L384
  nop
L384:
  je L385
  nop
L385:
  je L386
  nop
L386:
  je L387
  nop
L387:
  je L388
  nop
L388:
  je L389
  nop
L389:
  je L390
  nop
L390:
  je L391
  nop
L391:
  je L392
  nop
L392:
  je L393
  nop
L393:
  je L394
  nop
L394:
  je L395
  nop
L395:
  je L396
  nop
L396:
  je L397
  nop
L397:
  je L398
  nop
L398:
  je L399
  nop
L399:
