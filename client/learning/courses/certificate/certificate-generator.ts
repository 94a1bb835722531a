import { Injectable, inject } from '@angular/core';
import type { jsPDF } from 'jspdf';
import { ApiClient } from '../../../api/api-client';
import { CertificateInput, certificateFileName } from './certificate-input';
import { CertificateMark, CENTER_X, Measure, certificateMarks } from './certificate-layout';

type PdfWriter = typeof import('jspdf');

/**
 * Draws a course certificate as a one-page PDF and hands it to the user as a file. The PDF
 * component is large and only needed here, so it is loaded on the first certificate rather than
 * with the application.
 */
@Injectable({ providedIn: 'root' })
export class CertificateGeneratorService {
  private readonly files = inject(ApiClient);
  private writer: Promise<PdfWriter> | null = null;

  /** Draws and saves the certificate; rejects when the PDF component could not be loaded. */
  async generate(input: CertificateInput): Promise<void> {
    const { jsPDF } = await this.loadWriter();
    const doc = new jsPDF({ orientation: 'landscape', unit: 'mm', format: 'a4' });
    const measure: Measure = (text, size, bold) => {
      useFont(doc, size, bold);
      return doc.getTextWidth(text);
    };
    for (const mark of certificateMarks(input, measure)) draw(doc, mark);
    this.files.saveFile(doc.output('blob'), certificateFileName(input.courseTitle));
  }

  private loadWriter(): Promise<PdfWriter> {
    // A failed load is forgotten, so that the next press tries again instead of failing for good.
    this.writer ??= import('jspdf').catch((error: unknown) => {
      this.writer = null;
      throw error;
    });
    return this.writer;
  }
}

function useFont(doc: jsPDF, size: number, bold: boolean): void {
  doc.setFont('helvetica', bold ? 'bold' : 'normal');
  doc.setFontSize(size);
}

function draw(doc: jsPDF, mark: CertificateMark): void {
  switch (mark.kind) {
    case 'fill':
      doc.setFillColor(...mark.color);
      doc.rect(mark.x, mark.y, mark.w, mark.h, 'F');
      return;
    case 'frame':
      doc.setLineWidth(mark.width);
      doc.setDrawColor(...mark.color);
      doc.rect(mark.x, mark.y, mark.w, mark.h, 'S');
      return;
    case 'rule':
      doc.setLineWidth(mark.width);
      doc.setDrawColor(...mark.color);
      doc.line(mark.x1, mark.y, mark.x2, mark.y);
      return;
    case 'text':
      useFont(doc, mark.size, mark.bold);
      doc.setTextColor(...mark.color);
      doc.text(mark.text, CENTER_X, mark.y, { align: 'center' });
      return;
  }
}
