Tavrelo Model Export V1.00 text
Name donut
center 0 0 0
x axis 1 0 0
y axis 0 1 0
z axis 0 0 1
Transform
1 0 0 0
0 1 0 0
0 0 1 0
0 0 0 1
World Vertices 128
8.5216 1.1481 0.0000
6.8981 2.7716 0.0000
4.6019 2.7716 0.0000
2.9784 1.1481 0.0000
2.9784 -1.1481 0.0000
4.6019 -2.7716 0.0000
6.8981 -2.7716 0.0000
8.5216 -1.1481 0.0000
7.8730 1.1481 3.2611
6.3730 2.7716 2.6398
4.2516 2.7716 1.7611
2.7516 1.1481 1.1398
2.7516 -1.1481 1.1398
4.2516 -2.7716 1.7611
6.3730 -2.7716 2.6398
7.8730 -1.1481 3.2611
6.0257 1.1481 6.0257
4.8777 2.7716 4.8777
3.2541 2.7716 3.2541
2.1060 1.1481 2.1060
2.1060 -1.1481 2.1060
3.2541 -2.7716 3.2541
4.8777 -2.7716 4.8777
6.0257 -1.1481 6.0257
3.2611 1.1481 7.8730
2.6398 2.7716 6.3730
1.7611 2.7716 4.2516
1.1398 1.1481 2.7516
1.1398 -1.1481 2.7516
1.7611 -2.7716 4.2516
2.6398 -2.7716 6.3730
3.2611 -1.1481 7.8730
0.0000 1.1481 8.5216
0.0000 2.7716 6.8981
0.0000 2.7716 4.6019
0.0000 1.1481 2.9784
0.0000 -1.1481 2.9784
0.0000 -2.7716 4.6019
0.0000 -2.7716 6.8981
0.0000 -1.1481 8.5216
-3.2611 1.1481 7.8730
-2.6398 2.7716 6.3730
-1.7611 2.7716 4.2516
-1.1398 1.1481 2.7516
-1.1398 -1.1481 2.7516
-1.7611 -2.7716 4.2516
-2.6398 -2.7716 6.3730
-3.2611 -1.1481 7.8730
-6.0257 1.1481 6.0257
-4.8777 2.7716 4.8777
-3.2541 2.7716 3.2541
-2.1060 1.1481 2.1060
-2.1060 -1.1481 2.1060
-3.2541 -2.7716 3.2541
-4.8777 -2.7716 4.8777
-6.0257 -1.1481 6.0257
-7.8730 1.1481 3.2611
-6.3730 2.7716 2.6398
-4.2516 2.7716 1.7611
-2.7516 1.1481 1.1398
-2.7516 -1.1481 1.1398
-4.2516 -2.7716 1.7611
-6.3730 -2.7716 2.6398
-7.8730 -1.1481 3.2611
-8.5216 1.1481 0.0000
-6.8981 2.7716 0.0000
-4.6019 2.7716 0.0000
-2.9784 1.1481 0.0000
-2.9784 -1.1481 0.0000
-4.6019 -2.7716 0.0000
-6.8981 -2.7716 0.0000
-8.5216 -1.1481 0.0000
-7.8730 1.1481 -3.2611
-6.3730 2.7716 -2.6398
-4.2516 2.7716 -1.7611
-2.7516 1.1481 -1.1398
-2.7516 -1.1481 -1.1398
-4.2516 -2.7716 -1.7611
-6.3730 -2.7716 -2.6398
-7.8730 -1.1481 -3.2611
-6.0257 1.1481 -6.0257
-4.8777 2.7716 -4.8777
-3.2541 2.7716 -3.2541
-2.1060 1.1481 -2.1060
-2.1060 -1.1481 -2.1060
-3.2541 -2.7716 -3.2541
-4.8777 -2.7716 -4.8777
-6.0257 -1.1481 -6.0257
-3.2611 1.1481 -7.8730
-2.6398 2.7716 -6.3730
-1.7611 2.7716 -4.2516
-1.1398 1.1481 -2.7516
-1.1398 -1.1481 -2.7516
-1.7611 -2.7716 -4.2516
-2.6398 -2.7716 -6.3730
-3.2611 -1.1481 -7.8730
0.0000 1.1481 -8.5216
0.0000 2.7716 -6.8981
0.0000 2.7716 -4.6019
0.0000 1.1481 -2.9784
0.0000 -1.1481 -2.9784
0.0000 -2.7716 -4.6019
0.0000 -2.7716 -6.8981
0.0000 -1.1481 -8.5216
3.2611 1.1481 -7.8730
2.6398 2.7716 -6.3730
1.7611 2.7716 -4.2516
1.1398 1.1481 -2.7516
1.1398 -1.1481 -2.7516
1.7611 -2.7716 -4.2516
2.6398 -2.7716 -6.3730
3.2611 -1.1481 -7.8730
6.0257 1.1481 -6.0257
4.8777 2.7716 -4.8777
3.2541 2.7716 -3.2541
2.1060 1.1481 -2.1060
2.1060 -1.1481 -2.1060
3.2541 -2.7716 -3.2541
4.8777 -2.7716 -4.8777
6.0257 -1.1481 -6.0257
7.8730 1.1481 -3.2611
6.3730 2.7716 -2.6398
4.2516 2.7716 -1.7611
2.7516 1.1481 -1.1398
2.7516 -1.1481 -1.1398
4.2516 -2.7716 -1.7611
6.3730 -2.7716 -2.6398
7.8730 -1.1481 -3.2611
Texture Vertices 128
1.0000 0.5000
0.9047 0.5000
0.7700 0.5000
0.6748 0.5000
0.6748 0.5000
0.7700 0.5000
0.9047 0.5000
1.0000 0.5000
0.9619 0.6913
0.8739 0.6549
0.7495 0.6033
0.6615 0.5669
0.6615 0.5669
0.7495 0.6033
0.8739 0.6549
0.9619 0.6913
0.8536 0.8536
0.7862 0.7862
0.6909 0.6909
0.6236 0.6236
0.6236 0.6236
0.6909 0.6909
0.7862 0.7862
0.8536 0.8536
0.6913 0.9619
0.6549 0.8739
0.6033 0.7495
0.5669 0.6615
0.5669 0.6615
0.6033 0.7495
0.6549 0.8739
0.6913 0.9619
0.5000 1.0000
0.5000 0.9047
0.5000 0.7700
0.5000 0.6748
0.5000 0.6748
0.5000 0.7700
0.5000 0.9047
0.5000 1.0000
0.3087 0.9619
0.3451 0.8739
0.3967 0.7495
0.4331 0.6615
0.4331 0.6615
0.3967 0.7495
0.3451 0.8739
0.3087 0.9619
0.1464 0.8536
0.2138 0.7862
0.3091 0.6909
0.3764 0.6236
0.3764 0.6236
0.3091 0.6909
0.2138 0.7862
0.1464 0.8536
0.0381 0.6913
0.1261 0.6549
0.2505 0.6033
0.3385 0.5669
0.3385 0.5669
0.2505 0.6033
0.1261 0.6549
0.0381 0.6913
0.0000 0.5000
0.0953 0.5000
0.2300 0.5000
0.3252 0.5000
0.3252 0.5000
0.2300 0.5000
0.0953 0.5000
0.0000 0.5000
0.0381 0.3087
0.1261 0.3451
0.2505 0.3967
0.3385 0.4331
0.3385 0.4331
0.2505 0.3967
0.1261 0.3451
0.0381 0.3087
0.1464 0.1464
0.2138 0.2138
0.3091 0.3091
0.3764 0.3764
0.3764 0.3764
0.3091 0.3091
0.2138 0.2138
0.1464 0.1464
0.3087 0.0381
0.3451 0.1261
0.3967 0.2505
0.4331 0.3385
0.4331 0.3385
0.3967 0.2505
0.3451 0.1261
0.3087 0.0381
0.5000 0.0000
0.5000 0.0953
0.5000 0.2300
0.5000 0.3252
0.5000 0.3252
0.5000 0.2300
0.5000 0.0953
0.5000 0.0000
0.6913 0.0381
0.6549 0.1261
0.6033 0.2505
0.5669 0.3385
0.5669 0.3385
0.6033 0.2505
0.6549 0.1261
0.6913 0.0381
0.8536 0.1464
0.7862 0.2138
0.6909 0.3091
0.6236 0.3764
0.6236 0.3764
0.6909 0.3091
0.7862 0.2138
0.8536 0.1464
0.9619 0.3087
0.8739 0.3451
0.7495 0.3967
0.6615 0.4331
0.6615 0.4331
0.7495 0.3967
0.8739 0.3451
0.9619 0.3087
Faces 256
Face verts 3 flags 0 mat 1
<9,9> <8,8> <0,0>
Face verts 3 flags 0 mat 1
<1,1> <9,9> <0,0>
Face verts 3 flags 0 mat 1
<10,10> <9,9> <1,1>
Face verts 3 flags 0 mat 1
<2,2> <10,10> <1,1>
Face verts 3 flags 0 mat 1
<11,11> <10,10> <2,2>
Face verts 3 flags 0 mat 1
<3,3> <11,11> <2,2>
Face verts 3 flags 0 mat 0
<12,12> <11,11> <3,3>
Face verts 3 flags 0 mat 0
<4,4> <12,12> <3,3>
Face verts 3 flags 0 mat 1
<13,13> <12,12> <4,4>
Face verts 3 flags 0 mat 1
<5,5> <13,13> <4,4>
Face verts 3 flags 0 mat 3
<14,14> <13,13> <5,5>
Face verts 3 flags 0 mat 1
<6,6> <14,14> <5,5>
Face verts 3 flags 0 mat 1
<15,15> <14,14> <6,6>
Face verts 3 flags 0 mat 1
<7,7> <15,15> <6,6>
Face verts 3 flags 0 mat 0
<8,8> <15,15> <7,7>
Face verts 3 flags 0 mat 0
<0,0> <8,8> <7,7>
Face verts 3 flags 0 mat 1
<17,17> <16,16> <8,8>
Face verts 3 flags 0 mat 1
<9,9> <17,17> <8,8>
Face verts 3 flags 0 mat 1
<18,18> <17,17> <9,9>
Face verts 3 flags 0 mat 1
<10,10> <18,18> <9,9>
Face verts 3 flags 0 mat 1
<19,19> <18,18> <10,10>
Face verts 3 flags 0 mat 1
<11,11> <19,19> <10,10>
Face verts 3 flags 0 mat 0
<20,20> <19,19> <11,11>
Face verts 3 flags 0 mat 0
<12,12> <20,20> <11,11>
Face verts 3 flags 0 mat 4
<21,21> <20,20> <12,12>
Face verts 3 flags 0 mat 4
<13,13> <21,21> <12,12>
Face verts 3 flags 0 mat 1
<22,22> <21,21> <13,13>
Face verts 3 flags 0 mat 1
<14,14> <22,22> <13,13>
Face verts 3 flags 0 mat 1
<23,23> <22,22> <14,14>
Face verts 3 flags 0 mat 1
<15,15> <23,23> <14,14>
Face verts 3 flags 0 mat 0
<16,16> <23,23> <15,15>
Face verts 3 flags 0 mat 0
<8,8> <16,16> <15,15>
Face verts 3 flags 0 mat 4
<25,25> <24,24> <16,16>
Face verts 3 flags 0 mat 1
<17,17> <25,25> <16,16>
Face verts 3 flags 0 mat 1
<26,26> <25,25> <17,17>
Face verts 3 flags 0 mat 2
<18,18> <26,26> <17,17>
Face verts 3 flags 0 mat 1
<27,27> <26,26> <18,18>
Face verts 3 flags 0 mat 3
<19,19> <27,27> <18,18>
Face verts 3 flags 0 mat 0
<28,28> <27,27> <19,19>
Face verts 3 flags 0 mat 0
<20,20> <28,28> <19,19>
Face verts 3 flags 0 mat 3
<29,29> <28,28> <20,20>
Face verts 3 flags 0 mat 1
<21,21> <29,29> <20,20>
Face verts 3 flags 0 mat 1
<30,30> <29,29> <21,21>
Face verts 3 flags 0 mat 1
<22,22> <30,30> <21,21>
Face verts 3 flags 0 mat 1
<31,31> <30,30> <22,22>
Face verts 3 flags 0 mat 2
<23,23> <31,31> <22,22>
Face verts 3 flags 0 mat 0
<24,24> <31,31> <23,23>
Face verts 3 flags 0 mat 0
<16,16> <24,24> <23,23>
Face verts 3 flags 0 mat 2
<33,33> <32,32> <24,24>
Face verts 3 flags 0 mat 4
<25,25> <33,33> <24,24>
Face verts 3 flags 0 mat 1
<34,34> <33,33> <25,25>
Face verts 3 flags 0 mat 1
<26,26> <34,34> <25,25>
Face verts 3 flags 0 mat 2
<35,35> <34,34> <26,26>
Face verts 3 flags 0 mat 1
<27,27> <35,35> <26,26>
Face verts 3 flags 0 mat 0
<36,36> <35,35> <27,27>
Face verts 3 flags 0 mat 0
<28,28> <36,36> <27,27>
Face verts 3 flags 0 mat 3
<37,37> <36,36> <28,28>
Face verts 3 flags 0 mat 1
<29,29> <37,37> <28,28>
Face verts 3 flags 0 mat 1
<38,38> <37,37> <29,29>
Face verts 3 flags 0 mat 1
<30,30> <38,38> <29,29>
Face verts 3 flags 0 mat 1
<39,39> <38,38> <30,30>
Face verts 3 flags 0 mat 1
<31,31> <39,39> <30,30>
Face verts 3 flags 0 mat 0
<32,32> <39,39> <31,31>
Face verts 3 flags 0 mat 0
<24,24> <32,32> <31,31>
Face verts 3 flags 0 mat 1
<41,41> <40,40> <32,32>
Face verts 3 flags 0 mat 1
<33,33> <41,41> <32,32>
Face verts 3 flags 0 mat 1
<42,42> <41,41> <33,33>
Face verts 3 flags 0 mat 1
<34,34> <42,42> <33,33>
Face verts 3 flags 0 mat 1
<43,43> <42,42> <34,34>
Face verts 3 flags 0 mat 1
<35,35> <43,43> <34,34>
Face verts 3 flags 0 mat 0
<44,44> <43,43> <35,35>
Face verts 3 flags 0 mat 0
<36,36> <44,44> <35,35>
Face verts 3 flags 0 mat 1
<45,45> <44,44> <36,36>
Face verts 3 flags 0 mat 1
<37,37> <45,45> <36,36>
Face verts 3 flags 0 mat 1
<46,46> <45,45> <37,37>
Face verts 3 flags 0 mat 1
<38,38> <46,46> <37,37>
Face verts 3 flags 0 mat 1
<47,47> <46,46> <38,38>
Face verts 3 flags 0 mat 1
<39,39> <47,47> <38,38>
Face verts 3 flags 0 mat 0
<40,40> <47,47> <39,39>
Face verts 3 flags 0 mat 0
<32,32> <40,40> <39,39>
Face verts 3 flags 0 mat 1
<49,49> <48,48> <40,40>
Face verts 3 flags 0 mat 1
<41,41> <49,49> <40,40>
Face verts 3 flags 0 mat 1
<50,50> <49,49> <41,41>
Face verts 3 flags 0 mat 1
<42,42> <50,50> <41,41>
Face verts 3 flags 0 mat 1
<51,51> <50,50> <42,42>
Face verts 3 flags 0 mat 1
<43,43> <51,51> <42,42>
Face verts 3 flags 0 mat 0
<52,52> <51,51> <43,43>
Face verts 3 flags 0 mat 0
<44,44> <52,52> <43,43>
Face verts 3 flags 0 mat 1
<53,53> <52,52> <44,44>
Face verts 3 flags 0 mat 1
<45,45> <53,53> <44,44>
Face verts 3 flags 0 mat 1
<54,54> <53,53> <45,45>
Face verts 3 flags 0 mat 1
<46,46> <54,54> <45,45>
Face verts 3 flags 0 mat 1
<55,55> <54,54> <46,46>
Face verts 3 flags 0 mat 1
<47,47> <55,55> <46,46>
Face verts 3 flags 0 mat 0
<48,48> <55,55> <47,47>
Face verts 3 flags 0 mat 0
<40,40> <48,48> <47,47>
Face verts 3 flags 0 mat 1
<57,57> <56,56> <48,48>
Face verts 3 flags 0 mat 1
<49,49> <57,57> <48,48>
Face verts 3 flags 0 mat 1
<58,58> <57,57> <49,49>
Face verts 3 flags 0 mat 3
<50,50> <58,58> <49,49>
Face verts 3 flags 0 mat 1
<59,59> <58,58> <50,50>
Face verts 3 flags 0 mat 1
<51,51> <59,59> <50,50>
Face verts 3 flags 0 mat 0
<60,60> <59,59> <51,51>
Face verts 3 flags 0 mat 0
<52,52> <60,60> <51,51>
Face verts 3 flags 0 mat 1
<61,61> <60,60> <52,52>
Face verts 3 flags 0 mat 1
<53,53> <61,61> <52,52>
Face verts 3 flags 0 mat 1
<62,62> <61,61> <53,53>
Face verts 3 flags 0 mat 1
<54,54> <62,62> <53,53>
Face verts 3 flags 0 mat 1
<63,63> <62,62> <54,54>
Face verts 3 flags 0 mat 1
<55,55> <63,63> <54,54>
Face verts 3 flags 0 mat 0
<56,56> <63,63> <55,55>
Face verts 3 flags 0 mat 0
<48,48> <56,56> <55,55>
Face verts 3 flags 0 mat 4
<65,65> <64,64> <56,56>
Face verts 3 flags 0 mat 4
<57,57> <65,65> <56,56>
Face verts 3 flags 0 mat 3
<66,66> <65,65> <57,57>
Face verts 3 flags 0 mat 1
<58,58> <66,66> <57,57>
Face verts 3 flags 0 mat 1
<67,67> <66,66> <58,58>
Face verts 3 flags 0 mat 1
<59,59> <67,67> <58,58>
Face verts 3 flags 0 mat 0
<68,68> <67,67> <59,59>
Face verts 3 flags 0 mat 0
<60,60> <68,68> <59,59>
Face verts 3 flags 0 mat 1
<69,69> <68,68> <60,60>
Face verts 3 flags 0 mat 1
<61,61> <69,69> <60,60>
Face verts 3 flags 0 mat 1
<70,70> <69,69> <61,61>
Face verts 3 flags 0 mat 1
<62,62> <70,70> <61,61>
Face verts 3 flags 0 mat 4
<71,71> <70,70> <62,62>
Face verts 3 flags 0 mat 1
<63,63> <71,71> <62,62>
Face verts 3 flags 0 mat 0
<64,64> <71,71> <63,63>
Face verts 3 flags 0 mat 0
<56,56> <64,64> <63,63>
Face verts 3 flags 0 mat 1
<73,73> <72,72> <64,64>
Face verts 3 flags 0 mat 1
<65,65> <73,73> <64,64>
Face verts 3 flags 0 mat 1
<74,74> <73,73> <65,65>
Face verts 3 flags 0 mat 1
<66,66> <74,74> <65,65>
Face verts 3 flags 0 mat 1
<75,75> <74,74> <66,66>
Face verts 3 flags 0 mat 1
<67,67> <75,75> <66,66>
Face verts 3 flags 0 mat 0
<76,76> <75,75> <67,67>
Face verts 3 flags 0 mat 0
<68,68> <76,76> <67,67>
Face verts 3 flags 0 mat 1
<77,77> <76,76> <68,68>
Face verts 3 flags 0 mat 4
<69,69> <77,77> <68,68>
Face verts 3 flags 0 mat 1
<78,78> <77,77> <69,69>
Face verts 3 flags 0 mat 1
<70,70> <78,78> <69,69>
Face verts 3 flags 0 mat 4
<79,79> <78,78> <70,70>
Face verts 3 flags 0 mat 2
<71,71> <79,79> <70,70>
Face verts 3 flags 0 mat 0
<72,72> <79,79> <71,71>
Face verts 3 flags 0 mat 0
<64,64> <72,72> <71,71>
Face verts 3 flags 0 mat 1
<81,81> <80,80> <72,72>
Face verts 3 flags 0 mat 2
<73,73> <81,81> <72,72>
Face verts 3 flags 0 mat 4
<82,82> <81,81> <73,73>
Face verts 3 flags 0 mat 1
<74,74> <82,82> <73,73>
Face verts 3 flags 0 mat 1
<83,83> <82,82> <74,74>
Face verts 3 flags 0 mat 1
<75,75> <83,83> <74,74>
Face verts 3 flags 0 mat 0
<84,84> <83,83> <75,75>
Face verts 3 flags 0 mat 0
<76,76> <84,84> <75,75>
Face verts 3 flags 0 mat 1
<85,85> <84,84> <76,76>
Face verts 3 flags 0 mat 1
<77,77> <85,85> <76,76>
Face verts 3 flags 0 mat 1
<86,86> <85,85> <77,77>
Face verts 3 flags 0 mat 1
<78,78> <86,86> <77,77>
Face verts 3 flags 0 mat 1
<87,87> <86,86> <78,78>
Face verts 3 flags 0 mat 1
<79,79> <87,87> <78,78>
Face verts 3 flags 0 mat 0
<80,80> <87,87> <79,79>
Face verts 3 flags 0 mat 0
<72,72> <80,80> <79,79>
Face verts 3 flags 0 mat 1
<89,89> <88,88> <80,80>
Face verts 3 flags 0 mat 1
<81,81> <89,89> <80,80>
Face verts 3 flags 0 mat 1
<90,90> <89,89> <81,81>
Face verts 3 flags 0 mat 2
<82,82> <90,90> <81,81>
Face verts 3 flags 0 mat 1
<91,91> <90,90> <82,82>
Face verts 3 flags 0 mat 1
<83,83> <91,91> <82,82>
Face verts 3 flags 0 mat 0
<92,92> <91,91> <83,83>
Face verts 3 flags 0 mat 0
<84,84> <92,92> <83,83>
Face verts 3 flags 0 mat 1
<93,93> <92,92> <84,84>
Face verts 3 flags 0 mat 1
<85,85> <93,93> <84,84>
Face verts 3 flags 0 mat 1
<94,94> <93,93> <85,85>
Face verts 3 flags 0 mat 1
<86,86> <94,94> <85,85>
Face verts 3 flags 0 mat 1
<95,95> <94,94> <86,86>
Face verts 3 flags 0 mat 1
<87,87> <95,95> <86,86>
Face verts 3 flags 0 mat 0
<88,88> <95,95> <87,87>
Face verts 3 flags 0 mat 0
<80,80> <88,88> <87,87>
Face verts 3 flags 0 mat 1
<97,97> <96,96> <88,88>
Face verts 3 flags 0 mat 2
<89,89> <97,97> <88,88>
Face verts 3 flags 0 mat 1
<98,98> <97,97> <89,89>
Face verts 3 flags 0 mat 1
<90,90> <98,98> <89,89>
Face verts 3 flags 0 mat 1
<99,99> <98,98> <90,90>
Face verts 3 flags 0 mat 1
<91,91> <99,99> <90,90>
Face verts 3 flags 0 mat 0
<100,100> <99,99> <91,91>
Face verts 3 flags 0 mat 0
<92,92> <100,100> <91,91>
Face verts 3 flags 0 mat 4
<101,101> <100,100> <92,92>
Face verts 3 flags 0 mat 1
<93,93> <101,101> <92,92>
Face verts 3 flags 0 mat 1
<102,102> <101,101> <93,93>
Face verts 3 flags 0 mat 1
<94,94> <102,102> <93,93>
Face verts 3 flags 0 mat 1
<103,103> <102,102> <94,94>
Face verts 3 flags 0 mat 1
<95,95> <103,103> <94,94>
Face verts 3 flags 0 mat 0
<96,96> <103,103> <95,95>
Face verts 3 flags 0 mat 0
<88,88> <96,96> <95,95>
Face verts 3 flags 0 mat 3
<105,105> <104,104> <96,96>
Face verts 3 flags 0 mat 1
<97,97> <105,105> <96,96>
Face verts 3 flags 0 mat 4
<106,106> <105,105> <97,97>
Face verts 3 flags 0 mat 1
<98,98> <106,106> <97,97>
Face verts 3 flags 0 mat 4
<107,107> <106,106> <98,98>
Face verts 3 flags 0 mat 1
<99,99> <107,107> <98,98>
Face verts 3 flags 0 mat 0
<108,108> <107,107> <99,99>
Face verts 3 flags 0 mat 0
<100,100> <108,108> <99,99>
Face verts 3 flags 0 mat 1
<109,109> <108,108> <100,100>
Face verts 3 flags 0 mat 1
<101,101> <109,109> <100,100>
Face verts 3 flags 0 mat 1
<110,110> <109,109> <101,101>
Face verts 3 flags 0 mat 1
<102,102> <110,110> <101,101>
Face verts 3 flags 0 mat 1
<111,111> <110,110> <102,102>
Face verts 3 flags 0 mat 1
<103,103> <111,111> <102,102>
Face verts 3 flags 0 mat 0
<104,104> <111,111> <103,103>
Face verts 3 flags 0 mat 0
<96,96> <104,104> <103,103>
Face verts 3 flags 0 mat 1
<113,113> <112,112> <104,104>
Face verts 3 flags 0 mat 1
<105,105> <113,113> <104,104>
Face verts 3 flags 0 mat 2
<114,114> <113,113> <105,105>
Face verts 3 flags 0 mat 1
<106,106> <114,114> <105,105>
Face verts 3 flags 0 mat 1
<115,115> <114,114> <106,106>
Face verts 3 flags 0 mat 1
<107,107> <115,115> <106,106>
Face verts 3 flags 0 mat 0
<116,116> <115,115> <107,107>
Face verts 3 flags 0 mat 0
<108,108> <116,116> <107,107>
Face verts 3 flags 0 mat 1
<117,117> <116,116> <108,108>
Face verts 3 flags 0 mat 1
<109,109> <117,117> <108,108>
Face verts 3 flags 0 mat 1
<118,118> <117,117> <109,109>
Face verts 3 flags 0 mat 1
<110,110> <118,118> <109,109>
Face verts 3 flags 0 mat 1
<119,119> <118,118> <110,110>
Face verts 3 flags 0 mat 1
<111,111> <119,119> <110,110>
Face verts 3 flags 0 mat 0
<112,112> <119,119> <111,111>
Face verts 3 flags 0 mat 0
<104,104> <112,112> <111,111>
Face verts 3 flags 0 mat 1
<121,121> <120,120> <112,112>
Face verts 3 flags 0 mat 1
<113,113> <121,121> <112,112>
Face verts 3 flags 0 mat 1
<122,122> <121,121> <113,113>
Face verts 3 flags 0 mat 1
<114,114> <122,122> <113,113>
Face verts 3 flags 0 mat 1
<123,123> <122,122> <114,114>
Face verts 3 flags 0 mat 1
<115,115> <123,123> <114,114>
Face verts 3 flags 0 mat 0
<124,124> <123,123> <115,115>
Face verts 3 flags 0 mat 0
<116,116> <124,124> <115,115>
Face verts 3 flags 0 mat 1
<125,125> <124,124> <116,116>
Face verts 3 flags 0 mat 1
<117,117> <125,125> <116,116>
Face verts 3 flags 0 mat 1
<126,126> <125,125> <117,117>
Face verts 3 flags 0 mat 1
<118,118> <126,126> <117,117>
Face verts 3 flags 0 mat 1
<127,127> <126,126> <118,118>
Face verts 3 flags 0 mat 1
<119,119> <127,127> <118,118>
Face verts 3 flags 0 mat 0
<120,120> <127,127> <119,119>
Face verts 3 flags 0 mat 0
<112,112> <120,120> <119,119>
Face verts 3 flags 0 mat 1
<1,1> <0,0> <120,120>
Face verts 3 flags 0 mat 1
<121,121> <1,1> <120,120>
Face verts 3 flags 0 mat 1
<2,2> <1,1> <121,121>
Face verts 3 flags 0 mat 1
<122,122> <2,2> <121,121>
Face verts 3 flags 0 mat 1
<3,3> <2,2> <122,122>
Face verts 3 flags 0 mat 1
<123,123> <3,3> <122,122>
Face verts 3 flags 0 mat 0
<4,4> <3,3> <123,123>
Face verts 3 flags 0 mat 0
<124,124> <4,4> <123,123>
Face verts 3 flags 0 mat 1
<5,5> <4,4> <124,124>
Face verts 3 flags 0 mat 1
<125,125> <5,5> <124,124>
Face verts 3 flags 0 mat 1
<6,6> <5,5> <125,125>
Face verts 3 flags 0 mat 1
<126,126> <6,6> <125,125>
Face verts 3 flags 0 mat 1
<7,7> <6,6> <126,126>
Face verts 3 flags 0 mat 1
<127,127> <7,7> <126,126>
Face verts 3 flags 0 mat 0
<0,0> <7,7> <127,127>
Face verts 3 flags 0 mat 0
<120,120> <0,0> <127,127>
mat# 0
shader: phong facet: auto32
rgb 0.9,0.6,0.3
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
mat# 1
shader: phong facet: auto32
rgb 1,0.5,0.75
alpha 1 ka 0.1 ks 0.5 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "plastic"
mat# 2
shader: phong facet: auto32
rgb 1,1,0.3
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
mat# 3
shader: phong facet: auto32
rgb 0.3,0.9,1
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
mat# 4
shader: phong facet: auto32
rgb 1,1,1
alpha 1 ka 0.1 ks 0.1 exp 0
Shader class: color
Shader name: "plain color"
Shader class: reflectance
Shader name: "matte"
END
